// What the connection component asks of the datasets bound to it. The dataset engine's
// datasets implement it; the connection needs nothing else of them, so it does not depend on
// the dataset machinery.
//
// Threading: a dataset and its connection are used by one thread at a time.
#pragma once

#include <string>

#include "data/adsdata/ads_table_types.h"
#include "framework/component.h"

namespace data {

class TAdsConnection;

class AdsBoundDataSet {
 public:
  virtual ~AdsBoundDataSet() = default;

  // The dataset as a component (its name and owner).
  virtual framework::TComponent& DataSetComponent() = 0;

  // Closes the dataset (the connection is going away or disconnecting).
  virtual void CloseDataSet() = 0;
  // Forgets statement and connection handles the dataset holds (a query's prepared
  // statement); called after every close by the connection.
  virtual void ReleaseStatementHandles() = 0;
  // Reads the dictionary's default index of the dataset's table; called after the
  // connection connected to a dictionary.
  virtual void ReadDefaultIndex() = 0;

  // The connection the dataset is bound to, or null.
  virtual TAdsConnection* AdsConnection() const = 0;
  // Drops the reference to the connection without telling it (the connection is destroyed).
  virtual void ForgetAdsConnection() = 0;

  virtual std::string DatabaseName() const = 0;
  // Sets DatabaseName as a user would, binding the dataset to a connection of that name.
  virtual void SetDatabaseName(const std::string& name) = 0;
  // Sets the table type an alias imposes.
  virtual void SetTableType(TAdsTableTypes type) = 0;
};

}  // namespace data
