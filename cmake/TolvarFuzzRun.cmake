# Runs a libFuzzer target as a test (cmake -P). Its corpus folder starts empty, so the run
# starts from the seeds and the failing inputs kept from earlier runs; what it adds stays there
# until the next run. The fuzzer's own report says why a run failed and where the input went.
#   -D fuzzer=<executable> -D seeds=<seed folder> -D corpus=<folder> -D failures=<folder>
#   -D seconds=<length of the run> -D input_seconds=<longest input> -D rss_mb=<memory limit>
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${corpus}")
file(MAKE_DIRECTORY "${corpus}" "${failures}")
execute_process(
  COMMAND "${fuzzer}" -max_total_time=${seconds} -seed=1 -timeout=${input_seconds} -rss_limit_mb=${rss_mb}
          -artifact_prefix=${failures}/ -print_final_stats=1 "${corpus}" "${failures}" "${seeds}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${fuzzer} failed (${result}); its failing input is kept in ${failures}")
endif()
