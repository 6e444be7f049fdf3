unit U;
interface
type
  TFoo = class(TBase)
  private
    procedure DoIt; virtual;
    function Get(i: Integer): string;
  end;
  TProc = procedure(x: Integer) of object;
  TRec = record
    case Integer of
      0: (a: Integer);
  end;
procedure Global(a: Integer);
implementation
{$IFDEF X}
procedure Cond; begin if a then begin {$ELSE} procedure Cond; begin if b then begin {$ENDIF}
  end;
end;
procedure TFoo.DoIt;
var
  s: string;
  procedure Nested(y: Integer);
  begin
    case y of
      1: s := 'end;';
    end;
  end;
begin
  try
    Nested(1);
  finally
    Free;
  end;
  p := procedure begin x; end;
end;
function TFoo.Get(i: Integer): string;
begin
  Result := 'x';
end;
procedure Ext; external 'lib.dll';
procedure Fwd; forward;
procedure Global(a: Integer);
asm
  mov eax, 1
end;
end.
