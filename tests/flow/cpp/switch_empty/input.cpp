// A switch on v with an empty body.
switch (v) { }
