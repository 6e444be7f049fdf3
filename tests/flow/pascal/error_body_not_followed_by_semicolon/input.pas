if a then begin b end c;
