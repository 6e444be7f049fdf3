#region one
x();
#endregion
