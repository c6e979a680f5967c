/*
 * Puts a forwarding layer in front of SQLite's default VFS so that writes can be counted, refused
 * or turned into a sudden death. hooked_open builds each file as a small header followed by the
 * system's own file object, and later calls reach the system through that header. Only
 * hooked_write acts on the mode. Mode, threshold and counter are shared by the whole process.
 */
#include "support/write_hook.h"

#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace test {

namespace {

WriteHook::Mode g_mode = WriteHook::Count;
long g_at = 0;
long g_writes = 0;
// Null until install(), which also uses it to tell whether the layer is already in place.
sqlite3_vfs* g_real = nullptr;

// SQLite's sqlite3_file pointer is cast to this struct, so base has to stay the first member. Both
// parts lie in one block that SQLite allocates, so hooked_close frees nothing.
struct HookedFile {
    sqlite3_file base;
    sqlite3_file* real;  // lies right after this struct
};

sqlite3_file* real_of(sqlite3_file* f) { return reinterpret_cast<HookedFile*>(f)->real; }

int hooked_write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    ++g_writes;
    // The counter has already moved: with arm(Fail, 3) writes 1 and 2 pass and the third compares
    // 3 >= 3. Testing >= rather than == also refuses what SQLite writes afterwards, such as a
    // rollback.
    if (g_mode != WriteHook::Count && g_writes >= g_at) {
        if (g_mode == WriteHook::Kill) ::kill(::getpid(), SIGKILL);
        return SQLITE_FULL;
    }
    return real_of(f)->pMethods->xWrite(real_of(f), data, amount, offset);
}

int hooked_close(sqlite3_file* f) {
    const int rc = real_of(f)->pMethods->xClose(real_of(f));
    return rc;
}
int hooked_read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return real_of(f)->pMethods->xRead(real_of(f), data, amount, offset);
}
// Truncating and syncing are neither counted nor refused, even once writes are failing.
int hooked_truncate(sqlite3_file* f, sqlite3_int64 size) { return real_of(f)->pMethods->xTruncate(real_of(f), size); }
int hooked_sync(sqlite3_file* f, int flags) { return real_of(f)->pMethods->xSync(real_of(f), flags); }
int hooked_file_size(sqlite3_file* f, sqlite3_int64* size) { return real_of(f)->pMethods->xFileSize(real_of(f), size); }
int hooked_lock(sqlite3_file* f, int level) { return real_of(f)->pMethods->xLock(real_of(f), level); }
int hooked_unlock(sqlite3_file* f, int level) { return real_of(f)->pMethods->xUnlock(real_of(f), level); }
int hooked_reserved(sqlite3_file* f, int* out) { return real_of(f)->pMethods->xCheckReservedLock(real_of(f), out); }
int hooked_control(sqlite3_file* f, int op, void* arg) { return real_of(f)->pMethods->xFileControl(real_of(f), op, arg); }
int hooked_sector(sqlite3_file* f) { return real_of(f)->pMethods->xSectorSize(real_of(f)); }
int hooked_device(sqlite3_file* f) { return real_of(f)->pMethods->xDeviceCharacteristics(real_of(f)); }
int hooked_shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real_of(f)->pMethods->xShmMap(real_of(f), page, size, extend, out);
}
int hooked_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
    return real_of(f)->pMethods->xShmLock(real_of(f), offset, n, flags);
}
void hooked_shm_barrier(sqlite3_file* f) { real_of(f)->pMethods->xShmBarrier(real_of(f)); }
int hooked_shm_unmap(sqlite3_file* f, int remove) { return real_of(f)->pMethods->xShmUnmap(real_of(f), remove); }
int hooked_fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return real_of(f)->pMethods->xFetch(real_of(f), offset, amount, out);
}
int hooked_unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return real_of(f)->pMethods->xUnfetch(real_of(f), offset, p);
}

// Version 3 promises the shared-memory and fetch entries, so the system's methods must have them
// too. The initialisers are positional and follow the order of sqlite3_io_methods.
const sqlite3_io_methods kHookedMethods = {
    3,           hooked_close,   hooked_read,     hooked_write,    hooked_truncate,    hooked_sync,
    hooked_file_size, hooked_lock, hooked_unlock, hooked_reserved, hooked_control,     hooked_sector,
    hooked_device, hooked_shm_map, hooked_shm_lock, hooked_shm_barrier, hooked_shm_unmap, hooked_fetch,
    hooked_unfetch,
};

int hooked_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
    auto* hooked = reinterpret_cast<HookedFile*>(f);
    hooked->real = reinterpret_cast<sqlite3_file*>(hooked + 1);
    // Zeroed so that an xOpen that fails before setting pMethods leaves null for the test below,
    // not leftover memory.
    std::memset(hooked->real, 0, static_cast<std::size_t>(g_real->szOsFile));
    const int rc = g_real->xOpen(g_real, name, hooked->real, flags, out_flags);
    // A file the system layer did not open has no methods, and SQLite then closes nothing.
    hooked->base.pMethods = hooked->real->pMethods ? &kHookedMethods : nullptr;
    return rc;
}

// The pass_ functions hand over g_real in place of their own VFS argument, because the system
// layer may read its own fields, such as pAppData, which is null in g_hooked.
int pass_delete(sqlite3_vfs*, const char* name, int sync) { return g_real->xDelete(g_real, name, sync); }
int pass_access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int pass_full_path(sqlite3_vfs*, const char* name, int n, char* out) { return g_real->xFullPathname(g_real, name, n, out); }
void* pass_dl_open(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void pass_dl_error(sqlite3_vfs*, int n, char* out) { g_real->xDlError(g_real, n, out); }
void (*pass_dl_sym(sqlite3_vfs*, void* lib, const char* name))(void) { return g_real->xDlSym(g_real, lib, name); }
void pass_dl_close(sqlite3_vfs*, void* lib) { g_real->xDlClose(g_real, lib); }
int pass_randomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int pass_sleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int pass_time(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int pass_last_error(sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError(g_real, n, out); }
int pass_time64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

sqlite3_vfs g_hooked{};

}  // namespace

void WriteHook::install() {
    // A second pass would find g_hooked itself as the default, and each forwarded call would then
    // call itself without end.
    if (g_real) return;
    g_real = sqlite3_vfs_find(nullptr);
    // The file size covers header and system object together: a 16-byte header over a 120-byte
    // object asks SQLite for 136. Version 2 includes xCurrentTimeInt64 and leaves out the
    // system-call entries, hence the three nulls at the end.
    g_hooked = {2,
                static_cast<int>(sizeof(HookedFile)) + g_real->szOsFile,
                g_real->mxPathname,
                nullptr,
                "write_hook",
                nullptr,
                hooked_open,
                pass_delete,
                pass_access,
                pass_full_path,
                pass_dl_open,
                pass_dl_error,
                pass_dl_sym,
                pass_dl_close,
                pass_randomness,
                pass_sleep,
                pass_time,
                pass_last_error,
                pass_time64,
                nullptr,
                nullptr,
                nullptr};
    sqlite3_vfs_register(&g_hooked, 1);
}

void WriteHook::arm(Mode mode, long at) {
    g_mode = mode;
    g_at = at;
    g_writes = 0;
}

// Counts attempts, including refused ones.
long WriteHook::writes() { return g_writes; }

}  // namespace test
