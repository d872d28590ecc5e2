[Name]
Ann
[Money]

[Loans]
1
