total = _count + _
    other
If _ready Then go ' ends with _
Stop
