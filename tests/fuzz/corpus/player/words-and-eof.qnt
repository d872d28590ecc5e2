[Name]
Ann
[Money]
  4750 dollars
[Loans]
1
