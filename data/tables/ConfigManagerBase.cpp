#include "data/tables/ConfigManagerBase.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "containers/GLog.h"
#include "containers/RuntimeValue.h"
#include "platform/text/CompositeFormat.h"

namespace Config {

void MapForWriting(void* block, size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    static const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
    // Errors (an older kernel without it) only mean the pages come one fault at a time.
    if (end > begin)
        (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)block;
    (void)bytes;
#endif
}

void TextStore::Clear(size_t textSize) {
    blocks_.clear();
    free_ = nullptr;
    freeSize_ = 0;
    // About an eighth of the text per block, within 4 KB and 1 MB: few blocks, little left unused.
    blockSize_ = std::clamp<size_t>(textSize / 8, size_t{4} << 10, size_t{1} << 20);
}

void TextStore::NewBlock(size_t atLeast) {
    const size_t size = std::max(atLeast, blockSize_ == 0 ? size_t{4} << 10 : blockSize_);
    blocks_.push_back(
        std::unique_ptr<char[]>(new char[size]));  // not zeroed: bytes are written before use
    free_ = blocks_.back().get();
    freeSize_ = size;
}

}  // namespace Config

namespace Config::TableLog {

std::string Describe(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string kind = status == 0 && demangled ? demangled.get() : mangled;
    return kind + ": " + e.what();
}

void CellFailure(std::string_view className, std::string_view column, std::string_view cell,
                 std::string_view failure) {
    std::string text = "表解析出错，类型名";
    text.append(className).append("，字段名").append(column).append(",内容").append(cell);
    Qk::GLog::LogError(text);
    Qk::GLog::LogError(failure);
}

void RowStoreFailure(std::string_view className, int32_t id) {
    Qk::GLog::LogError(
        Platform::Format("表数据有错误，请认真检查。表名{0},表ID{1}", className, id));
}

void PostProcessFailure(std::string_view className, int32_t key, std::string_view failure) {
    std::string text = "表数据有错误，请认真检查。表名";
    text.append(className)
        .append("，ID:")
        .append(Platform::ToText(key))
        .append("，内容:")
        .append(failure);
    Qk::GLog::LogError(text);
}

void TableFailure(std::string_view className, std::string_view failure) {
    std::string text(className);
    text.append(" with exception: ").append(failure);
    Qk::GLog::LogError(text);
}

bool ParseIntSlow(std::string_view cell, int32_t& out, std::string& failure) {
    try {
        out = Qk::RuntimeValue::ParseInt(cell);
        return true;
    } catch (const std::exception& e) {
        failure = Describe(e);
        return false;
    }
}

namespace {

// A float cell is a decimal number: digits with sign, point and exponent, and surrounding white
// space. The number parser alone would also take "nan", "inf" and "infinity" in any case.
bool IsDecimalText(std::string_view cell) {
    return std::all_of(cell.begin(), cell.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E' ||
               c == ' ' || (c >= '\t' && c <= '\r');
    });
}

}  // namespace

bool ParseFloat(std::string_view cell, float& out, std::string& failure) {
    try {
        if (!IsDecimalText(cell))
            throw Qk::FormatException("Input string was not in a correct format.");
        out = Qk::RuntimeValue::ParseFloat(cell);
        return true;
    } catch (const std::exception& e) {
        failure = Describe(e);
        return false;
    }
}

}  // namespace Config::TableLog
