* This comment goes on ;
  IF this line were code it would open a branch
x = 1
