// Names that are no regular file (a pipe, a socket, a device, a directory)
// where an engine file is expected: every open is refused at once, none
// waits for a program at the other end, and nothing is changed or deleted.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/host/sysfile.h"
#include "tests/engine/host_conditions.h"
#include "tests/engine/test_support.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;

enum class Kind { Pipe, Socket, Device, Directory };

// Makes `path` a name of that kind; false where the host does not allow it.
bool MakeSpecial(Kind kind, const std::string& path) {
    switch (kind) {
        case Kind::Pipe:
            return ::mkfifo(path.c_str(), 0666) == 0;
        case Kind::Socket: {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (path.size() >= sizeof address.sun_path) return false;
            std::strcpy(address.sun_path, path.c_str());
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const bool bound =
                fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            if (fd >= 0) ::close(fd);
            return bound;
        }
        case Kind::Device:  // a null device: needs the privilege to make device nodes
            return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        case Kind::Directory:
            return fs::create_directory(path);
    }
    return false;
}

fs::file_type TypeOf(const std::string& path) { return fs::symlink_status(path).type(); }

// Runs `open` in a child process that may take at most a few seconds; no
// result when it blocked or died.
std::optional<EngineStatus> WithinSeconds(const std::function<EngineStatus()>& open) {
    return ResultInChildProcess<EngineStatus>([&]() -> std::optional<EngineStatus> {
        ::alarm(10);
        return open();
    });
}

struct OpenCase {
    const char* name;
    std::function<EngineStatus(const std::string& path, uint16_t* slot)> open;
};

const OpenCase kOpens[] = {
    {"ReadWrite",
     [](const std::string& path, uint16_t* slot) {
         return SysFileOpen(path.c_str(), kSysModeReadWriteDenyWrite, 0, slot);
     }},
    {"ReadOnly", [](const std::string& path,
                    uint16_t* slot) { return SysFileOpen(path.c_str(), kSysModeReadOnly, 0, slot); }},
    {"ReadDenyWrite",
     [](const std::string& path, uint16_t* slot) {
         return SysFileOpen(path.c_str(), kSysModeReadDenyWrite, 0, slot);
     }},
    {"Create",
     [](const std::string& path, uint16_t* slot) {
         std::string name = path;
         return SysFileCreate(name.data(), 0, 0, slot);
     }},
};

struct KindCase {
    const char* name;
    Kind kind;
    EngineStatus refusal;
};

const KindCase kKinds[] = {
    {"Pipe", Kind::Pipe, kDbWrongFormat},
    {"Socket", Kind::Socket, kDbWrongFormat},
    {"Device", Kind::Device, kDbWrongFormat},
    {"Directory", Kind::Directory, kSysIsDirectory},
};

void PrintTo(const OpenCase& open, std::ostream* out) { *out << open.name; }
void PrintTo(const KindCase& kind, std::ostream* out) { *out << kind.name; }

class SpecialFileOpenTest : public ::testing::TestWithParam<std::tuple<KindCase, OpenCase>> {
protected:
    TempDir dir_;
};

TEST_P(SpecialFileOpenTest, IsRefusedAtOnceAndLeftAsItWas) {
    const auto& [kind, open] = GetParam();
    const std::string path = dir_.File("SPECIAL.ZBK");
    if (!MakeSpecial(kind.kind, path)) GTEST_SKIP() << "the host does not let this test make a " << kind.name;
    const fs::file_type type = TypeOf(path);
    const std::optional<EngineStatus> status = WithinSeconds([&] {
        SysInit(kSysInitialSlots);
        uint16_t slot = 99;
        const EngineStatus result = open.open(path, &slot);
        return slot == 0 ? result : kDbOk;  // a refused open holds no slot
    });
    ASSERT_TRUE(status.has_value()) << "the open blocked";
    EXPECT_EQ(*status, kind.refusal);
    EXPECT_EQ(TypeOf(path), type);
}

INSTANTIATE_TEST_SUITE_P(EveryKindAndOpen, SpecialFileOpenTest,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kOpens)),
                         [](const ::testing::TestParamInfo<std::tuple<KindCase, OpenCase>>& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// A pipe named as either file of a collection, opened for changes or only
// for reading: the pair is refused as no engine file, and the pipe stays.
class SpecialFilePairTest : public FilePairTest,
                            public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(SpecialFilePairTest, APipeIsNoCollectionFile) {
    const auto [pipeAsIndex, readOnly] = GetParam();
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("PIPE", &handle), kDbOk);
    ASSERT_EQ(DbClose(handle), kDbOk);
    const std::string& pipe = pipeAsIndex ? indexPath_ : dataPath_;
    ASSERT_TRUE(fs::remove(pipe));
    ASSERT_TRUE(MakeSpecial(Kind::Pipe, pipe));

    const std::optional<EngineStatus> status = WithinSeconds([&] {
        OpenRequest request{};
        if (readOnly) request.modeMask = request.modeValues = kFileReadOnly;
        uint16_t opened = 0;
        const EngineStatus result = OpenCollection("PIPE", &opened, &request);
        if (opened != 0) DbClose(opened);
        return result;
    });
    ASSERT_TRUE(status.has_value()) << "the open blocked";
    EXPECT_EQ(*status, kDbWrongFormat);
    EXPECT_EQ(TypeOf(pipe), fs::file_type::fifo);
}

INSTANTIATE_TEST_SUITE_P(EitherFileEitherMode, SpecialFilePairTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<0>(info.param) ? "Index" : "Data") +
                                    (std::get<1>(info.param) ? "ReadOnly" : "ReadWrite");
                         });

// Deleting a collection's files removes files and links, never what an
// open would refuse as no engine file.
TEST(SpecialFileDeleteTest, APipeIsLeftAndALinkToItGoesAlone) {
    TempDir dir;
    const std::string pipe = dir.File("PIPE.ZBK");
    const std::string link = dir.File("LINK.ZBK");
    ASSERT_TRUE(MakeSpecial(Kind::Pipe, pipe));
    fs::create_symlink(pipe, link);

    EXPECT_EQ(DbDeleteFile(pipe.c_str()), kDbWrongFormat);
    EXPECT_EQ(TypeOf(pipe), fs::file_type::fifo);
    EXPECT_EQ(DbDeleteFile(link.c_str()), kDbOk);
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_EQ(TypeOf(pipe), fs::file_type::fifo);
}

}  // namespace
}  // namespace enginetest
