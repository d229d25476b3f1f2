# Runs a libFuzzer target as a test (cmake -P). Its corpus folder starts empty, so the run
# starts from the seeds and the failing inputs kept from earlier runs, all of which it tries
# first; what it adds stays there until the next run. Then it tries `rounds` inputs of its own
# (or runs for `seconds`, when that is above 0). The fuzzer's own report says why a run failed
# and where the input went.
#   -D fuzzer=<executable> -D seeds=<seed folder> -D corpus=<folder> -D failures=<folder>
#   -D rounds=<inputs after the seeds> -D seconds=<length of the run, 0: by rounds>
#   -D input_seconds=<longest input> -D rss_mb=<memory limit>
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${corpus}")
file(MAKE_DIRECTORY "${corpus}" "${failures}")
if(seconds GREATER 0)
  set(budget -max_total_time=${seconds})
else()
  # libFuzzer counts the inputs it starts from among its runs (and always tries them all),
  # and one empty input before them.
  file(GLOB_RECURSE first LIST_DIRECTORIES false "${seeds}/*" "${failures}/*")
  list(LENGTH first runs)
  math(EXPR runs "${runs} + 1 + ${rounds}")
  set(budget -runs=${runs})
endif()
execute_process(
  COMMAND "${fuzzer}" ${budget} -seed=1 -timeout=${input_seconds} -rss_limit_mb=${rss_mb}
          -artifact_prefix=${failures}/ -print_final_stats=1 "${corpus}" "${failures}" "${seeds}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${fuzzer} failed (${result}); its failing input is kept in ${failures}")
endif()
