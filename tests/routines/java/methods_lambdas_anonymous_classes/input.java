package x;
@SuppressWarnings("unchecked")
public class A<T extends Comparable<? super T>> implements Runnable {
    enum Op { PLUS { int apply(int a) { return a; } }, MINUS(2) { int apply(int a) { return -a; } }; Op() {} Op(int x) {} abstract int apply(int a); }
    static { init(); }
    A() { this(1); }
    @Override
    public synchronized void run() throws IOException, Ex {
        Runnable r = () -> {
            go();
        };
        new Thread(new Runnable() {
            public void run() { }
        }).start();
        list.forEach(x -> { y(x); });
        String s = """
            text { with braces
            """;
        synchronized (this) { }
        switch (k) { case 1 -> { a(); } default -> { } }
    }
    public <U> List<U> map(Function<T, U> f) {
        return null;
    }
    record R(int x) { R { check(); } }
}
