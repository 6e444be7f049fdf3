/*
 * A namespace with a macro after its name holds an extern "C" block and an inline namespace with a
 * forward-declared, then macro-marked final class.
 */
namespace outer API_VISIBILITY(default)
{
extern "C" {
int c_function(void);
}
inline namespace v1 {
class Widget;
class DLLEXPORT Widget final : public Base, private Other {
public:
  explicit Widget(int w);
};
}
}
