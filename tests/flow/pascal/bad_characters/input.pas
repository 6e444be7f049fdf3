begin a := b ? c; ~ ; end;
