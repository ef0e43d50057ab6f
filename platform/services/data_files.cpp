/*
 * Loads whole data files and parses JSON, reporting the failures it detects as a ResourceError
 * that carries the name to show. Reading checks existence, type and size before memory for the
 * content is allocated, and parsing refuses deep nesting while the result is still being built.
 * Both public parse functions share one template and differ only in the JSON type, ordered or
 * plain.
 */
#include "platform/services/data_files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/services/errors.hpp"

namespace wh {

namespace {

template <class Json>
Json parseLimited(std::string_view text, const std::string& shownName) {
    // The parser itself keeps its own stack, but everything that walks the result afterwards (dumps,
    // comparisons, copies, the scene builder) recurses: refuse the depth here, once, for all of them.
    const typename Json::parser_callback_t limit = [&](int depth, nlohmann::detail::parse_event_t event, Json&) {
        // The outermost object or array arrives with depth 0, so 128 nested levels pass and the
        // 129th throws. ResourceError is not a JSON exception, so it passes the catches below
        // unchanged.
        if ((event == nlohmann::detail::parse_event_t::object_start ||
             event == nlohmann::detail::parse_event_t::array_start) &&
            depth >= MAX_JSON_DEPTH)
            throw ResourceError(shownName, 0, "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
        // True keeps the value; false would silently drop it from the result.
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), limit);
    } catch (const nlohmann::json::parse_error& e) {
        throw ResourceError(shownName, lineOfOffset(text, e.byte), e.what());
    } catch (const nlohmann::json::exception& e) {
        // A number too large for any type ("6e2222") is reported apart from syntax errors.
        throw ResourceError(shownName, 0, e.what());
    }
}

}  // namespace

int lineOfOffset(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

std::string readDataFile(const std::filesystem::path& file, const std::string& shownName, std::uintmax_t limit) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::exists(status)) throw ResourceError(shownName, 0, "missing file");
    if (!std::filesystem::is_regular_file(status)) throw ResourceError(shownName, 0, "not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) throw ResourceError(shownName, 0, "cannot read: " + error.message());
    if (size > limit)
        throw ResourceError(
            shownName, 0, "too large (" + std::to_string(size) + " bytes; the limit is " + std::to_string(limit) + ")");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ResourceError(shownName, 0, std::string("cannot read: ") + std::strerror(errno));
    std::string content(static_cast<std::size_t>(size), '\0');
    in.read(content.data(), static_cast<std::streamsize>(size));
    // Fewer bytes than the size measured above mean the file shrank or the read failed, and the
    // rest of the buffer would be zeros.
    if (in.bad() || static_cast<std::uintmax_t>(in.gcount()) != size)
        throw ResourceError(shownName, 0, "cannot read: the file changed or a read failed");
    return content;
}

nlohmann::ordered_json parseJsonData(std::string_view text, const std::string& shownName) {
    return parseLimited<nlohmann::ordered_json>(text, shownName);
}

nlohmann::json parsePlainJsonData(std::string_view text, const std::string& shownName) {
    return parseLimited<nlohmann::json>(text, shownName);
}

}  // namespace wh
