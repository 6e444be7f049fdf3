with Form do Caption := 'x';
