# The driver that transfer-bench.sh times; included from this folder's CMakeLists.txt.
if(TARGET uploader_transfer)
  add_executable(transfer_bench_driver ${CMAKE_CURRENT_LIST_DIR}/transfer_bench_driver.cpp)
  target_link_libraries(transfer_bench_driver PRIVATE uploader_transfer)
  project_warnings(transfer_bench_driver)
endif()
