using System;
namespace N {
    [Serializable]
    public class C<T> : Base where T : class, new() {
        public C(int x) : base(x) {
            var s = $"{x} {{ {(x > 0 ? "}" : "{")}";
            var v = @"c:\{";
            var r = """
               raw { "
               """;
        }
        public int Count {
            get { return 1; }
            private set {
                _c = value;
            }
        }
        public event EventHandler E { add { } remove { } }
        public int this[int i] { get { return i; } }
        public static implicit operator C<T>(int x) { return null; }
        void IFoo.Bar() { }
        public async Task<int> RunAsync<U>(U u) where U : struct {
            int Local(int a) {
                return a;
            }
            Func<int, int> f = x => {
                return x;
            };
            list.ForEach(x => { });
#if DEBUG
            if (a) {
#else
            if (b) {
#endif
            }
            return 0;
        }
        ~C() { }
    }
}
