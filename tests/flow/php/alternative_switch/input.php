switch ($mode):
    case 1:
    case 2:
        one();
        break;
    default:
        other();
endswitch;
done();
