// Zeichen: <, &, ", {, }, \ — café, 日本, 😀
#include <cstdio>

/* "quoted" & <tagged> */
int main() {
	const char* s = "a < b && c > \"d\" \\ e";
	if (s[0] != '{' && s[1] != '}') {
		std::printf("%s\n", s);
	}
	return 0x1F;
}
