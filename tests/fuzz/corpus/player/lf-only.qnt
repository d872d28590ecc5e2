[Name]
Ann
[Money]
4750
[Loans]
1
