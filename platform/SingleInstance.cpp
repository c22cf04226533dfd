// One running copy per user: a lock file held with flock, and an abstract Unix socket on
// which the first copy hears a second one ask it to come to the front. Nothing here blocks.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PlatformInternal.h"

namespace {

int gLockFd = -1;
int gListenFd = -1;

std::string InstanceName(const char* name) {
    std::string base = name && *name ? name : "kelvorn";
    for (char& c : base)
        if (c == '/') c = '_';
    return base + "-" + std::to_string(::getuid());
}

std::string LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (runtime && *runtime && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) return runtime;
    return "/tmp";
}

// The abstract namespace: a leading NUL, no file to clean up, gone with the process.
socklen_t SocketAddress(const std::string& base, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    const size_t len = std::min(base.size(), sizeof addr.sun_path - 1);
    std::memcpy(addr.sun_path + 1, base.data(), len);
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + len);
}

void AskFirstInstanceToRaise(const std::string& base) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_un addr;
    const socklen_t len = SocketAddress(base, addr);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0) {
        const char request[] = "raise\n";
        (void)!::send(fd, request, sizeof request - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    ::close(fd);
}

void Listen(const std::string& base) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_un addr;
    const socklen_t len = SocketAddress(base, addr);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0 || ::listen(fd, 4) != 0) {
        // Without the socket a second copy still finds the lock; it just cannot raise us.
        ::close(fd);
        return;
    }
    gListenFd = fd;
}

}  // namespace

namespace platform_internal {

void ServiceSingleInstance() {
    if (gListenFd < 0) return;
    bool raise = false;
    for (;;) {
        const int client = ::accept4(gListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0) break;
        raise = true;  // the connection is the request; what it says does not matter
        ::close(client);
    }
    if (raise) RaiseMainWindow();
}

}  // namespace platform_internal

bool AcquireSingleInstance(const char* name) {
    if (gLockFd >= 0) return true;
    const std::string base = InstanceName(name);
    const std::string lockPath = LockFolder() + "/" + base + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "cannot open the instance lock %s: %s; not checking for another copy\n", lockPath.c_str(),
                     std::strerror(errno));
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            AskFirstInstanceToRaise(base);
            return false;
        }
        std::fprintf(stderr, "cannot lock %s: %s; not checking for another copy\n", lockPath.c_str(),
                     std::strerror(err));
        return true;
    }
    gLockFd = fd;
    Listen(base);
    return true;
}

void ReleaseSingleInstance() {
    if (gListenFd >= 0) ::close(gListenFd);
    gListenFd = -1;
    // The file stays: removing it would let a third copy lock a new file beside a waiting one.
    if (gLockFd >= 0) {
        ::flock(gLockFd, LOCK_UN);
        ::close(gLockFd);
    }
    gLockFd = -1;
}
