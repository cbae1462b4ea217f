// The persistent key/value store of 32-bit integers and texts. Integers and texts live in
// separate namespaces per key, as on the platforms the game ships on: SetInt then GetString
// of the same key gives the default. Every write is durable when the call returns, except
// inside a transaction: writes made between BeginTransaction and the matching
// CommitTransaction reach storage together when the outermost transaction commits, or not
// at all (a crash before the commit loses them all; RollbackTransaction undoes them, in
// memory too). Transactions nest: an inner one commits into the one around it, and rolling
// it back undoes only its own writes. PreferenceTransaction is the scoped form.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // True when the key holds an integer or a text.
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Writes everything to durable storage (a no-op where every write already is).
    virtual void Save() {}
    // False when progress cannot be saved (read-only or damaged storage): writes then only
    // live in memory for this run.
    virtual bool IsPersistent() const { return true; }
    // A sentence for the player when saving has a problem (see IsPersistent), or when saved
    // progress had to be set aside; empty while all is well.
    virtual const std::string& statusMessage() const;

    // Raw reads, for tools and the automation driver.
    virtual std::optional<int32_t> FindInt(const std::string& key) const = 0;
    virtual std::optional<std::string> FindString(const std::string& key) const = 0;

    // Transactions (see the top of this file). Commit and rollback without a transaction
    // open are ignored.
    virtual void BeginTransaction() = 0;
    virtual void CommitTransaction() = 0;
    virtual void RollbackTransaction() = 0;
    // How many transactions are open (0: every write goes to storage on its own).
    virtual int transactionDepth() const = 0;
};

// A transaction for one scope: Commit() commits it; leaving the scope without committing
// rolls it back.
class PreferenceTransaction {
public:
    explicit PreferenceTransaction(PreferenceStore& store) : store_(&store) { store.BeginTransaction(); }
    ~PreferenceTransaction() {
        if (store_) store_->RollbackTransaction();
    }
    PreferenceTransaction(const PreferenceTransaction&) = delete;
    PreferenceTransaction& operator=(const PreferenceTransaction&) = delete;

    void Commit() {
        if (store_) store_->CommitTransaction();
        store_ = nullptr;
    }

private:
    PreferenceStore* store_;
};

// A store that lives in memory only: tests and the fallback when no file can be used.
class MemoryPreferenceStore : public PreferenceStore {
public:
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override;
    void SetInt(const std::string& key, int32_t value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    bool IsPersistent() const override { return false; }
    std::optional<int32_t> FindInt(const std::string& key) const override;
    std::optional<std::string> FindString(const std::string& key) const override;
    void BeginTransaction() override;
    void CommitTransaction() override;
    void RollbackTransaction() override;
    int transactionDepth() const override { return static_cast<int>(undo_.size()); }

private:
    // What a key held before the first write to it in one open transaction.
    struct Earlier {
        std::string key;
        std::optional<int32_t> number;
        std::optional<std::string> text;
    };
    void Remember(const std::string& key);

    std::map<std::string, int32_t> ints_;
    std::map<std::string, std::string> strings_;
    std::vector<std::vector<Earlier>> undo_;  // one list per open transaction, innermost last
};

}  // namespace eng
