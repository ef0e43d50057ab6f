#include "platform/services/persistent_json_file.hpp"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/services/atomic_file.hpp"
#include "platform/services/data_files.hpp"
#include "platform/services/errors.hpp"
#include "platform/services/log.hpp"
#include "platform/services/saved_files.hpp"

namespace wh {

PersistentJsonFile::PersistentJsonFile(std::filesystem::path file, Log& log, std::string what)
    : file_(std::move(file)), log_(log), what_(std::move(what)) {}

nlohmann::json PersistentJsonFile::load(const std::function<std::string(const nlohmann::json&)>& validate) {
    // What an interrupted save left behind holds nothing the file itself does not: the rename never
    // happened. Quietly, since nothing was lost.
    removeStaleTemporaries(file_);
    const FileReadResult read = readWholeFile(file_, MAX_SAVED_FILE_BYTES);
    if (read.status == FileReadStatus::Missing) return nlohmann::json::object();
    if (read.status == FileReadStatus::Denied) {
        saving_ = false;
        log_.write(what_ + ": cannot read " + file_.string() + " (" + read.error +
                   "); changes are kept in memory only");
        return nlohmann::json::object();
    }
    std::string problem;
    nlohmann::json parsed;
    if (read.status != FileReadStatus::Ok) {
        // A read error or an absurd size is damage like a parse error; the file is kept for a look.
        problem = read.error;
    } else {
        try {
            parsed = parsePlainJsonData(read.content, file_.string());
            problem = validate(parsed);
        } catch (const ResourceError& error) {
            problem = error.message();
        } catch (const nlohmann::json::exception& error) {
            problem = error.what();
        }
    }
    if (problem.empty()) return parsed;

    const MoveAsideResult moved = moveAside(file_);
    if (moved.movedTo) {
        savedFilesChanged();
        log_.write(what_ + ": " + file_.string() + " is damaged (" + problem + "); moved it to " +
                   moved.movedTo->string() + " and starting from defaults");
    } else {
        saving_ = false;
        log_.write(what_ + ": " + file_.string() + " is damaged (" + problem + ") and cannot be moved aside (" +
                   moved.error + "); starting from defaults, changes are kept in memory only");
    }
    return nlohmann::json::object();
}

void PersistentJsonFile::save(const nlohmann::json& object) {
    if (!saving_) return;
    // Keys come from code, but a stray invalid byte must not turn a save into an exception.
    const std::string content = object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::optional<std::string> error = writeFileAtomically(file_, content);
    if (error) {
        reportOnce(*error, what_ + ": cannot save " + file_.string() + " (" + *error + "); changes are kept in memory");
        return;
    }
    savedFilesChanged();
}

void PersistentJsonFile::reportOnce(const std::string& kind, const std::string& line) {
    if (reported_.insert(kind).second) log_.write(line);
}

}  // namespace wh
