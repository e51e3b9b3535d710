#!/usr/bin/python3
"""A read-only view of SOURCE at MOUNT in which every call waits DELAY_MS first, as a
network share or a busy disk makes every request wait: the file system of the scan
benchmark on a slow file system. Runs in the foreground until unmounted; calls are served
on several threads at once, as a real server would. SOURCE must not change meanwhile:
what a call finds is kept, so that the server's own work is small beside the wait and
many calls can wait at the same time.

    slow-pass-through.py SOURCE MOUNT DELAY_MS
"""

import errno
import os
import stat
import sys
import time

import fusepy


class SlowPassThrough(fusepy.Operations):
    def __init__(self, source, delay):
        self.source = source
        self.delay = delay
        self.attributes = {}
        self.listings = {}

    def _wait(self):
        time.sleep(self.delay)

    def _real(self, path):
        return os.path.join(self.source, path.lstrip("/"))

    def getattr(self, path, fh=None):
        self._wait()
        found = self.attributes.get(path)
        if found is None:
            try:
                st = os.lstat(self._real(path))
            except OSError as error:
                raise fusepy.FuseOSError(error.errno)
            found = {key: getattr(st, key) for key in (
                "st_mode", "st_nlink", "st_uid", "st_gid", "st_size",
                "st_atime", "st_mtime", "st_ctime", "st_ino")}
            self.attributes[path] = found
        return found

    def opendir(self, path):
        self._wait()
        if not os.path.isdir(self._real(path)):
            raise fusepy.FuseOSError(errno.ENOTDIR)
        return 0

    def readdir(self, path, fh):
        # Each entry with its type, as local file systems deliver them: a reader need not
        # look every entry up to tell a folder.
        self._wait()
        entries = self.listings.get(path)
        if entries is None:
            entries = [(".", {"st_mode": stat.S_IFDIR}, 0), ("..", {"st_mode": stat.S_IFDIR}, 0)]
            with os.scandir(self._real(path)) as found:
                for entry in found:
                    mode = entry.stat(follow_symlinks=False).st_mode
                    entries.append((entry.name, {"st_mode": stat.S_IFMT(mode)}, 0))
            self.listings[path] = entries
        return entries

    def releasedir(self, path, fh):
        return 0

    def readlink(self, path):
        self._wait()
        return os.readlink(self._real(path))

    def open(self, path, flags):
        self._wait()
        if flags & (os.O_WRONLY | os.O_RDWR):
            raise fusepy.FuseOSError(errno.EROFS)
        return os.open(self._real(path), os.O_RDONLY)

    def read(self, path, size, offset, fh):
        self._wait()
        return os.pread(fh, size, offset)

    def release(self, path, fh):
        os.close(fh)
        return 0

    def statfs(self, path):
        st = os.statvfs(self._real(path))
        return {key: getattr(st, key) for key in (
            "f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree",
            "f_files", "f_flag", "f_frsize", "f_namemax")}


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 64
    source, mount, delay_ms = sys.argv[1], sys.argv[2], float(sys.argv[3])
    # No caching of names or attributes by the kernel: every look-up reaches the server
    # and waits, in every run alike.
    fusepy.FUSE(SlowPassThrough(source, delay_ms / 1000.0), mount, foreground=True, ro=True,
                nothreads=False, entry_timeout=0, attr_timeout=0, negative_timeout=0,
                fsname="varnel-slow")
    return 0


if __name__ == "__main__":
    sys.exit(main())
