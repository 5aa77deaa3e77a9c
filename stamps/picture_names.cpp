/*
 * Converts between full picture paths and the names stored in entries, by text alone and without
 * touching the file system. The folder from CollectionFolder ends in '/', which the other
 * functions rely on when they cut it off or put it in front.
 */
#include "stamps/picture_names.h"

#include <vector>

std::string CollectionFolder(std::string_view data_name) {
    const size_t slash = data_name.rfind('/');
    if (slash == std::string_view::npos) return {};
    // Normalising drops the final '/', so it is put back; the root is already "/" and must not
    // become "//".
    return NormalisedPath(data_name.substr(0, slash + 1)) + (slash == 0 ? "" : "/");
}

std::string NormalisedPath(std::string_view path) {
    std::vector<std::string_view> parts;
    const bool absolute = !path.empty() && path.front() == '/';
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            // A ".." removes the part before it. With none left it is dropped in an absolute path
            // but kept in a relative one, so "../../a" stays whole.
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) result += '/';
        result += parts[i];
    }
    return result;
}

std::string StoredPictureName(std::string_view folder, std::string_view full_path) {
    std::string path = NormalisedPath(full_path);
    if (folder.empty() || folder == "/") return path;
    // The folder's final '/' keeps "/b/" from matching "/bc/1.bmp", while "/b/pics/1.bmp" becomes
    // "pics/1.bmp".
    if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0)
        path.erase(0, folder.size());
    return path;
}

std::string PicturePathOf(std::string_view folder, std::string_view stored) {
    if (stored.empty() || stored.front() == '/' || folder.empty()) return std::string(stored);
    std::string path(folder);
    path += stored;
    return path;
}
