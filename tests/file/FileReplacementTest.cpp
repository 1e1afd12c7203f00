#include "file/FileAccessError.h"
#include "file/FileReplacement.h"
#include "file/WholeFiles.h"
#include "file/internal/AttributeRules.h"
#include "file/internal/FileAttributes.h"
#include "file/internal/RegularFile.h"
#include "tests/file/RealFiles.h"
#include "tests/support/FileNodes.h"
#include "tests/support/QtScratchFolder.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

const QByteArray kOld = "the old contents, which must never be lost";
const QByteArray kNew = QByteArray("the new contents, longer than the old ones: ").repeated(3);

std::map<std::string, std::string> Attributes(const QString& path)
{
    std::map<std::string, std::string> result;
    char names[4096];
    const ssize_t size = ::listxattr(Local(path).c_str(), names, sizeof names);
    for (ssize_t i = 0; i < size; i += static_cast<ssize_t>(std::strlen(names + i)) + 1) {
        char value[4096];
        const ssize_t length = ::getxattr(Local(path).c_str(), names + i, value, sizeof value);
        result[names + i] = std::string(value, length < 0 ? 0 : length);
    }
    return result;
}

// An access ACL in the kernel's form: user::rw-, user:nobody:r--,
// group::r--, mask::r--, other::---.
std::string AccessAcl()
{
    std::string acl("\x02\0\0\0", 4);
    const auto entry = [&](uint16_t tag, uint16_t permissions, uint32_t id) {
        for (int i = 0; i < 2; ++i) acl.push_back(static_cast<char>(tag >> (8 * i)));
        for (int i = 0; i < 2; ++i) acl.push_back(static_cast<char>(permissions >> (8 * i)));
        for (int i = 0; i < 4; ++i) acl.push_back(static_cast<char>(id >> (8 * i)));
    };
    entry(0x01, 6, 0xFFFFFFFF);
    entry(0x02, 4, kNobody);
    entry(0x04, 4, 0xFFFFFFFF);
    entry(0x10, 4, 0xFFFFFFFF);
    entry(0x20, 0, 0xFFFFFFFF);
    return acl;
}

void SetAttribute(const QString& path, const char* name, const std::string& value)
{
    ASSERT_EQ(::setxattr(Local(path).c_str(), name, value.data(), value.size(), 0), 0)
        << name << ": " << std::strerror(errno);
}

// Replaces the contents; a write cut short throws with the device's reason.
void Replace(const QString& path, const QByteArray& bytes)
{
    ReplaceFileContents(path, [&](QIODevice& file) {
        // A full disk first cuts a write short; the next one says why.
        for (qint64 done = 0, wrote; done < bytes.size(); done += wrote)
            if ((wrote = file.write(bytes.constData() + done, bytes.size() - done)) <= 0)
                throw std::runtime_error(file.errorString().toStdString());
    });
}

// Replaces the contents in a child process that runs as nobody, which may
// write the file but is not in its group. Returns what went wrong, or "".
std::string ReplaceAsNobody(const QString& path, const QByteArray& bytes)
{
    return AsUser(kNobody, [&] { ReplaceFileContents(path, [&](QIODevice& file) { file.write(bytes); }); });
}

class FileReplacementTest : public ::testing::Test, protected QtScratchFolder {
protected:
    // Every name, hidden files, folders and special files too.
    QStringList Listing() const
    {
        return QDir(Folder()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// How a file was set up before a save, and what it must still be after.
struct KeepCase {
    const char* name;
    bool needsRoot;
    bool savedByNobody;
    std::function<void(const QString& file, const QString& folder)> setUp;
};

class KeepsWhatTheFileWas : public FileReplacementTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(KeepsWhatTheFileWas, OwnerGroupModeAttributesAndLinks)
{
    const KeepCase& c = GetParam();
    if (c.needsRoot && !RunningAsRoot()) GTEST_SKIP() << "changing a file's owner or group needs root";
    const QString file = Path("cars.dat");
    WriteFile(file, kOld);
    c.setUp(file, Folder());
    const QStringList names = Listing();
    const struct stat before = StatusOf(file);
    const auto attributes = Attributes(file);

    if (c.savedByNobody) {
        ASSERT_EQ(ReplaceAsNobody(file, kNew), "");
    } else {
        Replace(file, kNew);
    }

    const struct stat after = StatusOf(file);
    EXPECT_EQ(ReadFile(file), kNew);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    EXPECT_EQ(Attributes(file), attributes);
    EXPECT_EQ(Listing(), names) << "a name was added or lost";
    if (before.st_nlink > 1) {
        EXPECT_EQ(after.st_ino, before.st_ino) << "the links were split";
        EXPECT_EQ(ReadFile(Path("other name.dat")), kNew);
    }
}

const KeepCase kKeepCases[] = {
    {"ModeAclAndAttributes", false, false,
     [](const QString& file, const QString&) {
         ASSERT_EQ(::chmod(Local(file).c_str(), 0640), 0);
         SetAttribute(file, "user.origin", "typed by hand");
         SetAttribute(file, "system.posix_acl_access", AccessAcl());
     }},
    {"AnotherUsersFileSavedByRoot", true, false,
     [](const QString& file, const QString&) {
         ASSERT_EQ(::chown(Local(file).c_str(), kNobody, kStaff), 0);
         ASSERT_EQ(::chmod(Local(file).c_str(), 0600), 0);
     }},
    {"OwnerNotInTheFilesGroup", true, true,
     [](const QString& file, const QString& folder) {
         ASSERT_EQ(::chmod(Local(folder).c_str(), 0777), 0);
         ASSERT_EQ(::chown(Local(file).c_str(), kNobody, kStaff), 0);
         ASSERT_EQ(::chmod(Local(file).c_str(), 0640), 0);
     }},
    {"TwoHardLinks", false, false,
     [](const QString& file, const QString& folder) {
         ASSERT_EQ(::link(Local(file).c_str(), Local(folder + "/other name.dat").c_str()), 0);
     }},
    {"SetGroupIdBitAndAttributeOfRoot", true, false,
     [](const QString& file, const QString&) {
         ASSERT_EQ(::chown(Local(file).c_str(), kNobody, kStaff), 0);
         ASSERT_EQ(::chmod(Local(file).c_str(), 02640), 0);
         SetAttribute(file, "trusted.origin", "only root sees this");
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, KeepsWhatTheFileWas, ::testing::ValuesIn(kKeepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The attributes a skip rule names are the system's business on either
// file: the original's are not copied, the new file's own are not removed.
TEST_F(FileReplacementTest, AttributesARuleSkipsAreNeitherCopiedNorRemoved)
{
    const QString original = Path("cars.dat");
    const QString fresh = Path("new.dat");
    WriteFile(original, kOld);
    WriteFile(fresh, kNew);
    SetAttribute(original, "user.skipme", "not to be copied");
    SetAttribute(original, "user.origin", "typed by hand");
    SetAttribute(original, "system.posix_acl_access", AccessAcl());
    SetAttribute(fresh, "user.skipme", "the new file's own");
    SetAttribute(fresh, "user.stale", "from before");
    const int from = ::open(Local(original).c_str(), O_RDONLY | O_CLOEXEC);
    const int to = ::open(Local(fresh).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(from, 0);
    ASSERT_GE(to, 0);

    const bool kept = ReproduceIdentity(StatusOf(original), from, to,
                                        AttributeRules::Parse("system.posix_acl_access permissions\n"
                                                              "user.skipme skip\n"));
    ::close(from);
    ::close(to);

    EXPECT_TRUE(kept);
    const std::map<std::string, std::string> expected = {
        {"system.posix_acl_access", AccessAcl()},
        {"user.origin", "typed by hand"},
        {"user.skipme", "the new file's own"},
    };
    EXPECT_EQ(Attributes(fresh), expected);
}

TEST_F(FileReplacementTest, SymbolicLinkStaysAndItsTargetGetsTheContents)
{
    const QString target = Path("real.dat");
    WriteFile(target, kOld);
    ASSERT_TRUE(QFile::link(target, Path("link.dat")));
    ASSERT_TRUE(QFile::link(Path("missing.dat"), Path("dangling.dat")));

    Replace(Path("link.dat"), kNew);
    Replace(Path("dangling.dat"), kOld);

    EXPECT_EQ(NodeType(Local(Path("link.dat"))), S_IFLNK);
    EXPECT_EQ(NodeType(Local(Path("dangling.dat"))), S_IFLNK);
    EXPECT_EQ(ReadFile(target), kNew);
    EXPECT_EQ(ReadFile(Path("missing.dat")), kOld);
}

TEST_F(FileReplacementTest, NewFileGetsTheModeAnyNewFileGets)
{
    const mode_t mask = ::umask(027);
    Replace(Path("new.dat"), kNew);
    ::umask(mask);
    EXPECT_EQ(StatusOf(Path("new.dat")).st_mode & 07777, 0640u);
    EXPECT_EQ(Listing(), QStringList{"new.dat"});
}

// A file its owner made read-only is refused with the system's reason,
// although the folder would let the rename replace it.
TEST_F(FileReplacementTest, ReadOnlyFileOfTheSavingUserIsLeftAlone)
{
    if (!RunningAsRoot()) GTEST_SKIP() << "saving as another user than root needs root";
    const QString file = Path("ro.dat");
    WriteFile(file, kOld);
    ASSERT_EQ(::chmod(Local(Folder()).c_str(), 0777), 0);
    ASSERT_EQ(::chown(Local(file).c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(Local(file).c_str(), 0444), 0);
    const QStringList names = Listing();

    EXPECT_EQ(ReplaceAsNobody(file, kNew), "\u201c" + Local(file) + "\u201d cannot be written: Permission denied.");
    EXPECT_EQ(ReadFile(file), kOld);
    EXPECT_EQ(StatusOf(file).st_mode & 07777, 0444u);
    EXPECT_EQ(Listing(), names);
}

// The temporary names stay within the 255 bytes a name may have, also when
// the name is made of characters of several bytes.
TEST_F(FileReplacementTest, NamesAtTheLimitSaveAgain)
{
    for (const QString& name : {QString(251, u'n') + ".dat", QString(125, u'\u017E') + "x.dat"}) {
        ASSERT_EQ(QFile::encodeName(name).size(), 255);
        for (const QByteArray& contents : {kOld, kNew}) {
            ASSERT_NO_THROW(Replace(Path(name), contents));
            EXPECT_EQ(ReadFile(Path(name)), contents);
        }
        // The in-place path makes a backup with a name of its own.
        ASSERT_EQ(::link(Local(Path(name)).c_str(), Local(Path("second")).c_str()), 0);
        ASSERT_NO_THROW(Replace(Path(name), kOld));
        EXPECT_EQ(ReadFile(Path("second")), kOld);
        ASSERT_TRUE(QFile::remove(Path("second")));
    }
}

// A write that fails half-way, on both paths: the file keeps its old
// contents under every name and nothing is left beside it.
TEST_F(FileReplacementTest, FailedWriteLeavesTheOldContents)
{
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "hard-linked" : "single");
        const QString file = Path(linked ? "linked.dat" : "single.dat");
        WriteFile(file, kOld);
        if (linked) {
            ASSERT_EQ(::link(Local(file).c_str(), Local(Path("alias.dat")).c_str()), 0);
        }
        const QStringList names = Listing();

        EXPECT_THROW(ReplaceFileContents(file,
                                         [&](QIODevice& device) {
                                             device.write(kNew.left(10));
                                             throw std::runtime_error("the disk failed");
                                         }),
                     std::runtime_error);
        EXPECT_EQ(ReadFile(file), kOld);
        if (linked) {
            EXPECT_EQ(ReadFile(Path("alias.dat")), kOld);
        }
        EXPECT_EQ(Listing(), names);
    }
}

// On a tmpfs of 64 KiB with 56 KiB free, a hard-linked file of 8 KiB gets
// new contents of 60, 52 and 40 KiB: the new file does not fit, then the
// backup of the old contents does not, then the room for the file to grow
// cannot be reserved. Each save names the real reason, and the file keeps
// its old contents under both names; 24 KiB fit.
TEST_F(FileReplacementTest, FullDiskLeavesTheOldContentsOnThePathInPlace)
{
    if (!RunningAsRoot()) GTEST_SKIP() << "mounting a small file system needs root";
    const QString mount = Path("small");
    ASSERT_TRUE(QDir(Folder()).mkdir("small"));
    ASSERT_EQ(::mount("ostrivan-test", Local(mount).c_str(), "tmpfs", 0, "size=65536"), 0) << std::strerror(errno);
    const QString file = mount + "/cars.dat";
    const QByteArray old(8 * 1024, 'o');
    WriteFile(file, old);
    ASSERT_EQ(::link(Local(file).c_str(), Local(mount + "/alias.dat").c_str()), 0);
    for (const int kib : {60, 52, 40}) {
        SCOPED_TRACE(kib);
        try {
            Replace(file, QByteArray(kib * 1024, 'n'));
            ADD_FAILURE() << "the save succeeded";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find("No space left on device"), std::string::npos) << error.what();
        }
        EXPECT_EQ(ReadFile(file), old);
        EXPECT_EQ(ReadFile(mount + "/alias.dat"), old);
        EXPECT_EQ(QDir(mount).entryList(QDir::Files | QDir::Hidden), (QStringList{"alias.dat", "cars.dat"}));
    }
    EXPECT_NO_THROW(Replace(file, QByteArray(24 * 1024, 'n')));
    EXPECT_EQ(ReadFile(mount + "/alias.dat"), QByteArray(24 * 1024, 'n'));
    ::umount(Local(mount).c_str());
}

// A file bind-mounted on a second name, saved through either: both names
// show the new contents, and so does the file once it is unmounted. The
// space is one the system escapes where it lists its mounts.
TEST_F(FileReplacementTest, ABindMountedFileIsSavedInPlace)
{
    if (!RunningAsRoot()) GTEST_SKIP() << "mounting a file needs root";
    const QString file = Path("cars.dat");
    const QString view = Path("the view.dat");
    for (const QString& saved : {file, view}) {
        SCOPED_TRACE(Local(saved));
        WriteFile(file, kOld);
        WriteFile(view, "");
        if (::mount(Local(file).c_str(), Local(view).c_str(), nullptr, MS_BIND, nullptr) != 0)
            GTEST_SKIP() << "cannot bind-mount a file here: " << std::strerror(errno);
        EXPECT_NO_THROW(Replace(saved, kNew));
        EXPECT_EQ(ReadFile(file), kNew);
        EXPECT_EQ(ReadFile(view), kNew);
        EXPECT_EQ(Listing(), (QStringList{"cars.dat", "the view.dat"}));
        ASSERT_EQ(::umount(Local(view).c_str()), 0) << std::strerror(errno);
        EXPECT_EQ(ReadFile(file), kNew);
    }
}

class NotRegular : public FileReplacementTest, public ::testing::WithParamInterface<NodeKind> {};

// Neither read nor replaced, and at once: a FIFO without a writer must not
// make anything wait.
TEST_P(NotRegular, IsNeitherOpenedNorReplaced)
{
    const QString node = Path("node");
    const std::string why = MakeNode(Local(node), GetParam());
    if (!why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(QFile::link(node, Path("link.dat")));
    const mode_t type = NodeType(Local(node));

    for (const QString& path : {node, Path("link.dat")}) {
        QFile file;
        try {
            OpenRegularFile(file, path);
            ADD_FAILURE() << "opened " << path.toStdString();
        } catch (const FileAccessError& error) {
            EXPECT_EQ(error.step(), FileAccessError::Step::NotRegular);
            EXPECT_EQ(std::string(error.what()), "\u201c" + Local(path) + "\u201d is not a regular file.");
        }
        try {
            Replace(path, kNew);
            ADD_FAILURE() << "replaced " << path.toStdString();
        } catch (const FileAccessError& error) {
            EXPECT_EQ(error.step(), FileAccessError::Step::NotRegular);
        }
    }
    EXPECT_EQ(NodeType(Local(node)), type);
    EXPECT_EQ(Listing(), (QStringList{"link.dat", "node"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotRegular,
                         ::testing::Values(NodeKind::Fifo, NodeKind::CharDevice, NodeKind::Folder, NodeKind::Socket),
                         [](const auto& info) {
                             std::string name = NodeName(info.param);
                             std::erase(name, ' ');
                             return name;
                         });

TEST_F(FileReplacementTest, IdentityTellsChangedAndReplacedFilesApart)
{
    const QString file = Path("cars.dat");
    const FileIdentity saved = ReplaceFileContents(file, [](QIODevice& device) { device.write(kOld); });
    EXPECT_EQ(IdentityOfFile(file), saved);
    EXPECT_FALSE(ChangedSince(file, saved));
    EXPECT_FALSE(ChangedSince(file, std::nullopt));

    // Another program writes as many bytes in place.
    const struct stat before = StatusOf(file);
    WriteFile(file, QByteArray(kOld.size(), 'x'));
    EXPECT_TRUE(ChangedSince(file, saved));

    // Another program renames its own file of the old size and time over it.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    WriteFile(Path("other.dat"), kOld);
    ASSERT_EQ(::utimensat(AT_FDCWD, Local(Path("other.dat")).c_str(), times, 0), 0);
    ASSERT_EQ(::rename(Local(Path("other.dat")).c_str(), Local(file).c_str()), 0);
    EXPECT_TRUE(ChangedSince(file, saved));

    ASSERT_TRUE(QFile::remove(file));
    EXPECT_FALSE(ChangedSince(file, saved)) << "nothing left to overwrite";
}

// The check against an identity is made on the file that would be
// replaced: through a link to it as well, and a file gone is no change.
TEST_F(FileReplacementTest, AnIdentityGivenRefusesAFileChangedSince)
{
    const QString file = Path("cars.dat");
    const QString link = Path("link.dat");
    const auto writeNew = [](QIODevice& device) { device.write(kNew); };
    FileIdentity known = ReplaceFileContents(file, [](QIODevice& device) { device.write(kOld); });
    ASSERT_EQ(::symlink("cars.dat", Local(link).c_str()), 0);

    const QByteArray theirs(kOld.size(), 'x');
    WriteFile(file, theirs);
    EXPECT_THROW(ReplaceFileContents(link, writeNew, known), FileChangedError);
    EXPECT_THROW(ReplaceFileContents(file, writeNew, known), FileChangedError);
    EXPECT_EQ(ReadFile(file), theirs) << "nothing written";

    known = *IdentityOfFile(file);
    known = ReplaceFileContents(link, writeNew, known);
    EXPECT_EQ(ReadFile(file), kNew);
    EXPECT_EQ(IdentityOfFile(file), known);

    ASSERT_TRUE(QFile::remove(file));
    ReplaceFileContents(
        file, [](QIODevice& device) { device.write(kOld); }, known);
    EXPECT_EQ(ReadFile(file), kOld);
}

}  // namespace
