# The loopback HTTP server of the tests, also used by the market benchmark (which may be built
# without the tests).
add_library(vantora_test_loopback STATIC ${CMAKE_CURRENT_LIST_DIR}/LoopbackServer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoopbackServer.h)
target_link_libraries(vantora_test_loopback PUBLIC Qt6::Network)
target_include_directories(vantora_test_loopback PUBLIC ${CMAKE_CURRENT_LIST_DIR})
