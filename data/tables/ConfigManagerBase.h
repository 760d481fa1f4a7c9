#pragma once
// The manager base of every data table: one process-wide manager object per table class, holding
// its rows in a map from 32-bit row key to row in the order of the table text, fed its text once by
// the loader through IConfigTable::ProcessCSV.
//
// Row classes declare their columns in a registered table (Columns()), not by reflection: every
// public field of the row, own or inherited, is listed with its name and kind. Fields of a kind the
// text cannot fill (lists, maps, parameter values) are listed as Unsupported, so that a same-named
// column in a text is a cell failure rather than silently ignored.
//
// Text cells are kept two ways: a std::string field owns a copy of its cell; a std::string_view
// field views the cell's bytes in the manager's own text store, which holds every such cell of the
// current rows side by side (a few large blocks instead of one heap block per cell). Such a view
// stays valid as long as the manager keeps its rows: until its next ProcessCSV or its destruction,
// also in copies of a row.
//
// An address column (a std::string_view field naming an asset whose address the post-processing
// interns, registered with Address) is not copied at all when the post-processing interns it with
// AddressKey: the field then views the name inside the interned address, which the process keeps
// for good. Until then it views the table text; a cell the post-processing left there (it failed,
// or did not intern that name) is copied into the text store right after the row's
// post-processing, so that no view outlives ProcessCSV in the text. Most of the bytes a first load
// writes are fresh memory, and each page of it costs a page fault: the names are the largest part
// of the viewed cells, and they are in the interned addresses already.
//
// Parse failures never leave ProcessCSV: bad cells, duplicate keys, failing post-processing and
// anything else are logged through GLog with fixed texts that name the manager class, and the
// parse goes on as far as the text allows.
//
// Sections: what the loader sees; columns; text store; row map; log texts and cell conversions;
// the manager base.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/tables/AscendingRowIndex.h"
#include "data/tables/TableText.h"

namespace Config {

// ---- what the loader sees ----

// What the loader sees of a table manager.
class IConfigTable {
  public:
    virtual ~IConfigTable() = default;
    // Replaces the manager's rows with those of `contents`, then post-processes them.
    virtual void ProcessCSV(std::string_view contents) = 0;
    // Process-end disposal: runs the manager's disposal hook; rows and instance stay.
    virtual void Dispose() = 0;
    // The manager's class name without namespace, as the log lines name it.
    virtual std::string_view className() const = 0;
};

// ---- columns ----

enum class ColumnKind : uint8_t { Bool, Enum, Int, Float, Text, TextView, Address, Unsupported };

template <typename Row>
struct Column {
    std::string name;
    ColumnKind kind = ColumnKind::Unsupported;
    bool Row::*boolField = nullptr;
    int32_t Row::*intField = nullptr;
    float Row::*floatField = nullptr;
    std::string Row::*textField = nullptr;
    std::string_view Row::*viewField = nullptr;
    void (*setEnum)(Row&, int32_t) = nullptr;
    bool isId = false;  // the key column: an integer field named "ID"
};

// The registered columns of one row class, in declared order. Inherited fields are registered by
// passing the base's member pointers (they convert to members of the derived row).
template <typename Row>
class ColumnTable {
  public:
    ColumnTable& Bool(std::string name, bool Row::*field) {
        Column<Row> c{std::move(name), ColumnKind::Bool};
        c.boolField = field;
        return Add(std::move(c));
    }
    ColumnTable& Int(std::string name, int32_t Row::*field) {
        Column<Row> c{std::move(name), ColumnKind::Int};
        c.intField = field;
        c.isId = c.name == "ID";
        return Add(std::move(c));
    }
    ColumnTable& Float(std::string name, float Row::*field) {
        Column<Row> c{std::move(name), ColumnKind::Float};
        c.floatField = field;
        return Add(std::move(c));
    }
    ColumnTable& Text(std::string name, std::string Row::*field) {
        Column<Row> c{std::move(name), ColumnKind::Text};
        c.textField = field;
        return Add(std::move(c));
    }
    // A text field viewing its cell in the manager's text store (see the top of this file).
    ColumnTable& Text(std::string name, std::string_view Row::*field) {
        Column<Row> c{std::move(name), ColumnKind::TextView};
        c.viewField = field;
        return Add(std::move(c));
    }
    // A text field naming an asset whose address the row's post-processing interns with
    // AddressKey (see the top of this file).
    ColumnTable& Address(std::string name, std::string_view Row::*field) {
        Column<Row> c{std::move(name), ColumnKind::Address};
        c.viewField = field;
        addressFields_.push_back(field);
        return Add(std::move(c));
    }
    // An enumeration field with 32-bit values; any integer is accepted, declared or not.
    template <auto Member>
    ColumnTable& Enum(std::string name) {
        using E = std::remove_cvref_t<decltype(std::declval<Row&>().*Member)>;
        static_assert(std::is_enum_v<E>);
        Column<Row> c{std::move(name), ColumnKind::Enum};
        c.setEnum = [](Row& row, int32_t v) { row.*Member = static_cast<E>(v); };
        return Add(std::move(c));
    }
    // A field that only post-processing fills (lists, maps, parameter values).
    ColumnTable& Unsupported(std::string name) {
        return Add(Column<Row>{std::move(name), ColumnKind::Unsupported});
    }

    // The column of exactly this name (case-sensitive, spaces kept), or nullptr.
    [[nodiscard]] const Column<Row>* Find(std::string_view name) const {
        for (const auto& c : columns_)
            if (c.name == name) return &c;
        return nullptr;
    }
    const std::vector<Column<Row>>& columns() const { return columns_; }
    const std::vector<std::string_view Row::*>& addressFields() const { return addressFields_; }

  private:
    ColumnTable& Add(Column<Row> c) {
        columns_.push_back(std::move(c));
        return *this;
    }
    std::vector<Column<Row>> columns_;
    std::vector<std::string_view Row::*> addressFields_;
};

template <typename DataType, typename DerType>
class ConfigManagerBase;

// ---- text store ----

// The bytes of the text cells a manager's rows view: blocks that are never moved while the rows
// live, each filled front to back; Clear frees them all.
class TextStore {
  public:
    // Sizes the blocks for a table text of `textSize` bytes (its cells can take no more).
    void Clear(size_t textSize);
    std::string_view Store(std::string_view cell) {
        if (cell.size() > freeSize_) NewBlock(cell.size());
        char* at = free_;
        TableText::CopyBytes(at, cell.data(), cell.size());
        free_ += cell.size();
        freeSize_ -= cell.size();
        return {at, cell.size()};
    }

  private:
    void NewBlock(size_t atLeast);
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    size_t freeSize_ = 0;
    size_t blockSize_ = 0;
};

// Asks the system to map the whole pages of a block that is about to be written in full, in one
// call instead of a page fault at the first write to each page; does nothing where it cannot.
void MapForWriting(void* block, size_t bytes);

// ---- row map ----

// Rows by key, iterated in the order they were stored (table order), indexed by
// AscendingRowIndex (one array slot per lookup while the keys ascend, a hash index otherwise).
template <typename Row>
class RowMap {
  public:
    struct Entry {
        int32_t key;
        Row row;
    };

    [[nodiscard]] const Row* Find(int32_t key) const {
        const uint32_t at = index_.Lookup(key);
        return at == 0 ? nullptr : &entries_[at - 1].row;
    }
    [[nodiscard]] bool Contains(int32_t key) const { return index_.Lookup(key) != 0; }
    [[nodiscard]] bool TryGetValue(int32_t key, const Row*& out) const {
        out = Find(key);
        return out != nullptr;
    }
    // Every row for which `pred(row)` holds, in table order.
    template <typename Pred>
    [[nodiscard]] std::vector<const Row*> Where(Pred&& pred) const {
        std::vector<const Row*> out;
        for (const Entry& e : entries_)
            if (pred(e.row)) out.push_back(&e.row);
        return out;
    }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.cbegin(); }
    auto end() const { return entries_.cend(); }

  private:
    template <typename, typename>
    friend class ConfigManagerBase;

    void Clear() {
        entries_.clear();
        index_.Clear();
    }
    void Reserve(size_t rows) {
        entries_.reserve(rows);
        MapForWriting(entries_.data(), entries_.capacity() * sizeof(Entry));
        index_.Reserve(rows);
    }
    // Indexes the last entry under `key`; false when the key is taken.
    bool IndexLast(int32_t key) {
        return index_.Insert(key, static_cast<uint32_t>(entries_.size()));
    }

    std::vector<Entry> entries_;
    AscendingRowIndex index_;
};

// ---- log texts and cell conversions ----

namespace TableLog {
// "<kind>: <message>" of a caught failure.
[[nodiscard]] std::string Describe(const std::exception& e);
void CellFailure(std::string_view className, std::string_view column, std::string_view cell,
                 std::string_view failure);
void RowStoreFailure(std::string_view className, int32_t id);
void PostProcessFailure(std::string_view className, int32_t key, std::string_view failure);
void TableFailure(std::string_view className, std::string_view failure);
// Converts one cell; false and `failure` set when it cannot. Plain digits take a fast path.
[[nodiscard]] bool ParseIntSlow(std::string_view cell, int32_t& out, std::string& failure);
[[nodiscard]] inline bool ParseInt(std::string_view cell, int32_t& out, std::string& failure) {
    const size_t n = cell.size();
    if (n > 0 && n <= 9) {  // up to nine digits, optionally after '-': always within 32 bits
        size_t i = cell[0] == '-' ? 1 : 0;
        if (i < n) {
            int32_t v = 0;
            for (; i < n; ++i) {
                const unsigned d = static_cast<unsigned char>(cell[i]) - static_cast<unsigned>('0');
                if (d > 9) break;
                v = v * 10 + static_cast<int32_t>(d);
            }
            if (i == n) {
                out = cell[0] == '-' ? -v : v;
                return true;
            }
        }
    }
    return ParseIntSlow(cell, out, failure);
}
[[nodiscard]] bool ParseFloat(std::string_view cell, float& out, std::string& failure);
}  // namespace TableLog

// ---- the manager base ----

template <typename DataType, typename DerType>
class ConfigManagerBase : public IConfigTable {
  public:
    using Row = DataType;
    static constexpr std::string_view ID_STR = "ID";

    // The table's single manager, or nullptr before the loader created it.
    static DerType* instance() { return static_cast<DerType*>(s_instance); }

    const RowMap<DataType>& dataIdMap() const { return dataIdMap_; }

    void Dispose() override { OnDispose(); }
    std::string_view className() const override { return DerType::kClassName; }

    void ProcessCSV(std::string_view contents) final {
        try {
            Parse(contents);
            const auto& addresses = DataType::Columns().addressFields();
            for (auto& entry : dataIdMap_.entries_) {
                try {
                    OnPostProcess(entry.row);
                } catch (const std::exception& e) {
                    TableLog::PostProcessFailure(className(), entry.key, TableLog::Describe(e));
                } catch (...) {
                    TableLog::PostProcessFailure(className(), entry.key, "unknown failure");
                }
                if (!addresses.empty()) KeepAddressCells(entry.row, contents, addresses);
            }
            OnCompleteAll();
        } catch (const std::exception& e) {
            TableLog::TableFailure(className(), TableLog::Describe(e));
            KeepAllAddressCells(contents);
        } catch (...) {
            TableLog::TableFailure(className(), "unknown failure");
            KeepAllAddressCells(contents);
        }
    }

    ConfigManagerBase(const ConfigManagerBase&) = delete;
    ConfigManagerBase& operator=(const ConfigManagerBase&) = delete;
    ~ConfigManagerBase() override {
        if (s_instance == this) s_instance = nullptr;
    }

  protected:
    // Publishes the object under construction as its class's instance (a later one replaces it).
    ConfigManagerBase() { s_instance = this; }

    virtual void OnPostProcess(DataType& data) {}
    virtual void OnCompleteAll() {}
    virtual int32_t GetDataTypeKey(const DataType& data, int32_t oldKey) { return oldKey; }
    virtual void OnDispose() {}

    // Rows for the post-processing and completion steps of the managers.
    auto& mutableRows() { return dataIdMap_.entries_; }

  private:
    void Parse(std::string_view contents) {
        // A table editor's export may start with a UTF-8 byte-order mark: it is not part of the
        // first column's name.
        if (contents.starts_with("\xEF\xBB\xBF")) contents.remove_prefix(3);
        dataIdMap_.Clear();
        texts_.Clear(contents.size());
        // A stored row takes at least two bytes of text (a cell and its line feed).
        dataIdMap_.Reserve(std::min(TableText::CountLines(contents), contents.size() / 2 + 1));
        auto& entries = dataIdMap_.entries_;
        const ColumnTable<DataType>& table = DataType::Columns();
        std::vector<const Column<DataType>*> header;
        std::string failure;
        TableText::ForEachLine(contents, [&](size_t index, std::string_view line) {
            if (index == 0) {
                std::vector<std::string_view> names;
                TableText::SplitCells(line, names);
                header.reserve(names.size());
                for (std::string_view name : names)
                    header.push_back(name.empty() ? nullptr : table.Find(name));
                return;
            }
            if (line.empty()) return;
            DataType& row = entries.emplace_back().row;  // built in place; dropped again below
            int32_t id = 0;
            bool hasData = false;
            // Cells past the last header cell are never looked at.
            const Column<DataType>* const* column = header.data();
            const Column<DataType>* const* const lastColumn = column + header.size();
            TableText::ForEachCell(line, [&](std::string_view cell) {
                const Column<DataType>* c = *column++;
                if (c && !cell.empty() && cell != "null") {
                    if (Store(*c, row, cell, id, failure, texts_))
                        hasData = true;
                    else
                        TableLog::CellFailure(className(), c->name, cell, failure);
                }
                return column != lastColumn;
            });
            if (!hasData) {
                entries.pop_back();
                return;
            }
            int32_t key = 0;
            try {
                key = GetDataTypeKey(row, id);
            } catch (...) {
                entries.pop_back();
                TableLog::RowStoreFailure(className(), id);
                return;
            }
            entries.back().key = key;
            if (!dataIdMap_.IndexLast(key)) {
                entries.pop_back();
                TableLog::RowStoreFailure(className(), id);
            }
        });
    }

    // An address cell the post-processing did not intern (it failed, or the row kept the name
    // for another use) still views `contents`: it moves to the text store like any viewed cell.
    void KeepAddressCells(DataType& row, std::string_view contents,
                          const std::vector<std::string_view DataType::*>& addresses) {
        const std::less<const char*> before;
        for (std::string_view DataType::*field : addresses) {
            std::string_view& cell = row.*field;
            if (!cell.empty() && !before(cell.data(), contents.data()) &&
                before(cell.data(), contents.data() + contents.size()))
                cell = texts_.Store(cell);
        }
    }
    // After a failure of the whole table: every row keeps its address cells, or none is kept.
    void KeepAllAddressCells(std::string_view contents) noexcept {
        try {
            const auto& addresses = DataType::Columns().addressFields();
            for (auto& entry : dataIdMap_.entries_)
                KeepAddressCells(entry.row, contents, addresses);
        } catch (...) {
            dataIdMap_.Clear();
            try {
                TableLog::TableFailure(className(), "rows dropped: their texts could not be kept");
            } catch (...) {
            }
        }
    }

    // Inlined into the cell loop: one switch per cell, no call.
    [[gnu::always_inline]] static inline bool Store(const Column<DataType>& c, DataType& row,
                                                    std::string_view cell, int32_t& id,
                                                    std::string& failure, TextStore& texts) {
        int32_t v = 0;
        switch (c.kind) {
            case ColumnKind::Bool:
                if (!TableLog::ParseInt(cell, v, failure)) return false;
                row.*c.boolField = v == 1;
                return true;
            case ColumnKind::Enum:
                if (!TableLog::ParseInt(cell, v, failure)) return false;
                c.setEnum(row, v);
                return true;
            case ColumnKind::Int:
                if (!TableLog::ParseInt(cell, v, failure)) return false;
                row.*c.intField = v;
                if (c.isId) id = v;
                return true;
            case ColumnKind::Float: {
                float f = 0;
                if (!TableLog::ParseFloat(cell, f, failure)) return false;
                row.*c.floatField = f;
                return true;
            }
            case ColumnKind::Text:
                (row.*c.textField).assign(cell.data(), cell.size());
                return true;
            case ColumnKind::TextView:
                row.*c.viewField = texts.Store(cell);
                return true;
            case ColumnKind::Address:
                row.*c.viewField =
                    cell;  // views the table text until post-processing (KeepAddressCells)
                return true;
            case ColumnKind::Unsupported:
                break;
        }
        failure = "ArgumentException: the field " + c.name + " is not filled from the table text";
        return false;
    }

    static inline IConfigTable* s_instance = nullptr;
    TextStore texts_;  // declared before the rows, so that it outlives them
    RowMap<DataType> dataIdMap_;
};

}  // namespace Config
