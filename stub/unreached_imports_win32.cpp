// The C library functions that the common code the stub links names but the
// stub's own run never reaches (reading, writing and making folders by path,
// the builder's; errno for their messages). Defined here, the linker takes no
// entry of the import table for them, which the optimised whole would no
// longer call but still carry. A call that survived would fail the link on
// stubNeverCalls, which nothing defines.
struct _iobuf;
struct _stat64;

extern "C" {

int stubNeverCalls();

int _wstat64(const wchar_t*, struct _stat64*) { return stubNeverCalls(); }
int _wmkdir(const wchar_t*) { return stubNeverCalls(); }
int _splitpath_s(const char*, char*, unsigned, char*, unsigned, char*, unsigned, char*, unsigned) {
  return stubNeverCalls();
}
int fseek(struct _iobuf*, long, int) { return stubNeverCalls(); }
int* _errno() { return reinterpret_cast<int*>(stubNeverCalls()); }
}
