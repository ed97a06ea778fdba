// A component that binds to a connection the way the dataset engine's datasets do, and
// records what the connection asks of it. Binding by DatabaseName is reduced to storing the
// name; the connection's side is what the tests look at.
#pragma once

#include <string>
#include <vector>

#include "data/adscnnct/ads_connection.h"
#include "data/adsdata/ads_bound_dataset.h"
#include "data/adsdata/dataset_registry.h"
#include "framework/component.h"
#include "framework/exception.h"

namespace datatest {

class BoundDataSetDouble : public framework::TComponent, public data::AdsBoundDataSet {
 public:
  explicit BoundDataSetDouble(framework::TComponent* owner, std::vector<std::string>* journal)
      : framework::TComponent(owner), journal_(journal) {
    data::DataSetRegistry::Instance().Add(this);
  }
  ~BoundDataSetDouble() override {
    if (connection_ != nullptr) connection_->UnregisterDataSet(this);
    data::DataSetRegistry::Instance().Remove(this);
  }

  void Bind(data::TAdsConnection* connection) {
    connection_ = connection;
    connection->RegisterDataSet(this);
  }
  void FailOnClose() { fail_on_close_ = true; }
  data::TAdsTableTypes TableType() const { return table_type_; }

  framework::TComponent& DataSetComponent() override { return *this; }
  void CloseDataSet() override {
    Note("close");
    if (fail_on_close_) throw framework::EDatabaseError("cannot close");
  }
  void ReleaseStatementHandles() override { Note("release"); }
  void ReadDefaultIndex() override { Note("default index"); }
  data::TAdsConnection* AdsConnection() const override { return connection_; }
  void ForgetAdsConnection() override {
    Note("forget");
    connection_ = nullptr;
  }
  std::string DatabaseName() const override { return database_name_; }
  void SetDatabaseName(const std::string& name) override { database_name_ = name; }
  void SetTableType(data::TAdsTableTypes type) override { table_type_ = type; }

 private:
  void Note(const std::string& what) { journal_->push_back(Name() + " " + what); }

  std::vector<std::string>* journal_;
  data::TAdsConnection* connection_ = nullptr;
  bool fail_on_close_ = false;
  std::string database_name_;
  data::TAdsTableTypes table_type_ = data::ttAdsDefault;
};

}  // namespace datatest
