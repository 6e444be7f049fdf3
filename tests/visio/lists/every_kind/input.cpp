// Input holding an if, a for with continue, a while, a do-while, a switch whose case 2 falls into
// default, an if/else with goto, a try/catch and a label before the return.
int every_kind(int n, int* v)
{
    int total = 0;
    if (n < 0)
        return -1;
    for (int i = 0; i < n; i++) {
        if (v[i] == 0)
            continue;
        total += v[i];
    }
    while (total > 100)
        total /= 2;
    do {
        total--;
    } while (total > 50);
    switch (n) {
    case 1:
        total = 1;
        break;
    case 2:
        total = 2;
    default:
        total = 0;
    }
    if (total == 3) {
        goto done;
    } else {
        total = 4;
    }
    try {
        total++;
    } catch (...) {
        total = 0;
    }
done:
    return total;
}
