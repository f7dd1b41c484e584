/*
 * Starts a thread for each routine and keeps it listed until it has been joined, either by a later
 * Run once it is done or by JoinAll. The mutex guards the list and the abort function; neither the
 * abort function nor the joins in JoinAll run under it, so tasks can still call Run meanwhile.
 */
#include "net/TaskPool.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "kesto/base/Shutdown.h"

namespace RazEngine::WebGL {
namespace {

struct Task {
  std::thread thread;
  std::atomic<bool> done{false};
};

struct Pool {
  std::mutex m;
  std::list<std::shared_ptr<Task>> tasks;
  std::function<void()> abort;
};

Pool& ThePool() {
  static Pool* pool = [] {
    auto* p = new Pool;  // never freed: a task may still finish while the process exits
    KestoEngine::Shutdown::Register([] { TaskPool::JoinAll(); });
    return p;
  }();
  return *pool;
}

void ReapFinished(Pool& p) {
  for (auto it = p.tasks.begin(); it != p.tasks.end();) {
    if ((*it)->done) {
      (*it)->thread.join();
      it = p.tasks.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

void TaskPool::Run(std::function<void()> routine) {
  Pool& p = ThePool();
  auto task = std::make_shared<Task>();
  std::lock_guard lock(p.m);
  ReapFinished(p);
  // The closure shares ownership of the task, so the done flag outlives its list entry. An
  // exception leaving the routine would terminate the process.
  task->thread = std::thread([task, routine = std::move(routine)] {
    routine();
    task->done = true;
  });
  p.tasks.push_back(std::move(task));
}

void TaskPool::SetAbort(std::function<void()> abort) {
  Pool& p = ThePool();
  std::lock_guard lock(p.m);
  p.abort = std::move(abort);
}

void TaskPool::JoinAll() {
  Pool& p = ThePool();
  std::function<void()> abort;
  {
    std::lock_guard lock(p.m);
    abort = p.abort;
  }
  // A joined task may have started another one, so each round aborts and joins again until the
  // list is found empty.
  for (;;) {
    if (abort) abort();
    std::list<std::shared_ptr<Task>> tasks;
    {
      std::lock_guard lock(p.m);
      tasks.swap(p.tasks);
    }
    if (tasks.empty()) return;
    for (auto& t : tasks) t->thread.join();
  }
}

}  // namespace RazEngine::WebGL
