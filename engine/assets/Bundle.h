#pragma once
// One opened resource bundle: its name and the list of files it holds, read from the bundle's
// index ("index.xml" in its folder, written at build time). Immutable once opened, so worker
// threads may look names up while the main thread uses it too.
//
//   <bundle name="prefab/plants">
//     <resource file="Shooter.xml"/>
//     <resource file="art/leaf.svg"/>
//   </bundle>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

struct ResourceLoader;

class Bundle {
public:
    static constexpr std::string_view kIndexFile = "index.xml";

    // Reads the index in `folder`; nullptr (and `error` set) when it is missing or unreadable. A
    // listed file whose name would leave the folder is left out, with an error in the log.
    static std::shared_ptr<const Bundle> Open(std::string name, const std::filesystem::path& folder,
                                              std::string& error);
    // The same from index text already read (`where` names it in messages).
    static std::shared_ptr<const Bundle> FromIndex(std::string name, std::filesystem::path folder,
                                                   std::string_view indexText,
                                                   const std::string& where, std::string& error);

    const std::string& Name() const { return name_; }
    const std::filesystem::path& Folder() const { return folder_; }
    const std::set<std::string, std::less<>>& Files() const { return files_; }
    bool Contains(std::string_view file) const { return files_.find(file) != files_.end(); }

    // The file that resource `name` of the loader's type stands for, or "" when the bundle has
    // none: the name itself when it carries one of the loader's extensions, else the name with
    // the first of the loader's extensions that the bundle holds.
    std::string Find(std::string_view name, const ResourceLoader& loader) const;

private:
    Bundle() = default;
    std::string name_;
    std::filesystem::path folder_;
    std::set<std::string, std::less<>> files_;
};

}  // namespace engine
