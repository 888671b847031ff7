#pragma once

#include <sodium.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "backend/store/postgres_connection.hpp"
#include "backend/store/store.hpp"

namespace backend::testing {

// A database of its own for one test: a file in a fresh folder for SQLite, a fresh database in the
// cluster that KERFWELL_TEST_POSTGRES names ("postgresql://postgres@127.0.0.1:PORT") for
// PostgreSQL. Both are removed afterwards.
class TestDatabase {
public:
    explicit TestDatabase(const std::string& kind) : kind_(kind) {
        if (sodium_init() < 0) std::abort();
        const std::string tag =
            std::to_string(getpid()) + "_" + std::to_string(randombytes_uniform(1u << 30));
        if (kind == "sqlite") {
            folder_ = std::filesystem::temp_directory_path() / ("kerfwell_store_" + tag);
            std::filesystem::create_directories(folder_);
            url_ = (folder_ / "store.sqlite3").string();
            return;
        }
        base_ = PostgresBase();
        name_ = "kerfwell_" + tag;
        store::OpenPostgres(base_ + "/postgres")->ExecScript("CREATE DATABASE " + name_);
        url_ = base_ + "/" + name_;
    }
    ~TestDatabase() {
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
        if (!name_.empty()) {
            try {
                store::OpenPostgres(base_ + "/postgres")
                    ->ExecScript("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
            } catch (...) {
            }
        }
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& url() const { return url_; }
    const std::filesystem::path& folder() const { return folder_; }

    static std::string PostgresBase() {
        const char* base = std::getenv("KERFWELL_TEST_POSTGRES");
        return base ? base : "";
    }
    // Whether this kind of database can be tested here.
    static bool Available(const std::string& kind) { return kind == "sqlite" || !PostgresBase().empty(); }

private:
    std::string kind_;
    std::filesystem::path folder_;
    std::string base_;
    std::string name_;
    std::string url_;
};

}  // namespace backend::testing
