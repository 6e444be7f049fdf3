begin
  asm
    mov eax, 1; { end }
  end;
  Done;
end;
