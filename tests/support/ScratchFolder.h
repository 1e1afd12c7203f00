#pragma once

#include <filesystem>
#include <string>

// A fresh folder of its own under the system's temporary folder, removed
// with everything in it when this goes. Throws std::runtime_error when no
// folder can be made there.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // The path of `name` inside the folder; nothing is created.
    std::string File(const std::string& name) const { return (folder_ / name).string(); }

private:
    std::filesystem::path folder_;
};
