// DataSetRegistry: the process-wide list of every live dataset, in order of creation. Datasets
// add themselves at construction and remove themselves at destruction; the connection walks
// the list when it is renamed.
//
// Threading: additions, removals and walks take the registry's lock, so datasets on several
// threads may come and go. A walk must not add or remove datasets.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "data/adsdata/ads_bound_dataset.h"

namespace data {

class DataSetRegistry {
 public:
  static DataSetRegistry& Instance();

  void Add(AdsBoundDataSet* dataSet);
  void Remove(AdsBoundDataSet* dataSet);
  // Calls visit for each dataset, in order, under the lock.
  void ForEach(const std::function<void(AdsBoundDataSet&)>& visit);

 private:
  std::recursive_mutex lock_;
  std::vector<AdsBoundDataSet*> data_sets_;
};

}  // namespace data
