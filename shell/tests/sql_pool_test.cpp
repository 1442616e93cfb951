/*
 * Exercises the connection pool on its own: acquire hands out leases that return their connection
 * when destroyed. The first PoolOptions value limits how many connections are open at once, and
 * the last sets the age past which a connection is replaced. close() makes every later acquire
 * throw.
 */
#include "plugins/sql/pool.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "plugins/sql/sql_error.hpp"

namespace fs = std::filesystem;
using namespace dorvel::plugins::sql;
using namespace std::chrono_literals;

class SqlPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/dorvel-pool-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(SqlPoolTest, WaitsForAFreeConnectionUpToItsTimeout) {
  // With two leases out and a limit of two, a third acquire waits 50 ms, then throws SqlError.
  auto pool = Pool::open(dir_ / "a.db", PoolOptions{2, 50ms, 10min, 30min});
  auto first = pool->acquire();
  auto second = pool->acquire();
  EXPECT_EQ(pool->open_connections(), 2u);
  try {
    pool->acquire();
    FAIL() << "a third connection was handed out";
  } catch (const SqlError& e) {
    EXPECT_STREQ(e.what(), "pool timed out while waiting for an open connection");
  }
}

TEST_F(SqlPoolTest, HandsBackTheMostRecentlyReturnedConnection) {
  auto pool = Pool::open(dir_ / "a.db");
  Connection* seen = nullptr;
  {
    auto a = pool->acquire();
    auto b = pool->acquire();
    seen = &*a;
  }  // a goes back after b
  EXPECT_EQ(&*pool->acquire(), seen);
}

TEST_F(SqlPoolTest, ReplacesConnectionsPastTheirAgeAndRefusesWhenClosed) {
  // With an age of 0 ms, a returned connection is already too old and is closed, leaving none
  // open.
  auto pool = Pool::open(dir_ / "a.db", PoolOptions{10, 1s, 10min, 0ms});
  { auto lease = pool->acquire(); }
  EXPECT_EQ(pool->open_connections(), 0u);
  { auto lease = pool->acquire(); }
  pool->close();
  EXPECT_THROW(pool->acquire(), SqlError);
}
