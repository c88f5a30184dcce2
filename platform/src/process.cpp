// Starting programs with posix_spawnp: an argument vector, no shell, PATH
// searched, the child's exit status returned, or a handle to poll or wait on.
// Children nobody waits for are reaped on later calls so none stays a zombie.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "plat/process.h"

// Runs child programs through one spawn helper that start_process and run_process share, the first
// giving a handle and the second a finished result. A handle is polled or waited on until the
// child has been collected, then must go to process_close, which frees it. Children left running
// by process_close or by a run without waiting join a process-wide list of ids, which the next
// spawn sweeps. WinExec splits its command line into words and takes the run without waiting.
extern char** environ;

namespace plat {

namespace {

std::vector<pid_t>& detached()
{
    static std::vector<pid_t> pids;
    return pids;
}

void reap_detached()
{
    auto& pids = detached();
    // WNOHANG gives 0 only while the child still runs, so an id leaves the list both when it is
    // collected here and when waitpid fails because it is no longer our child.
    std::erase_if(pids, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
}

// Starts the program; its id, or 0 with the error set.
pid_t spawn(const std::vector<std::string>& argv, const ProcessOptions& options, std::string* error,
            int* error_number = nullptr)
{
    reap_detached();
    if (argv.empty() || argv[0].empty()) {
        *error = "cannot run a program without a name";
        if (error_number)
            *error_number = ENOENT;
        return 0;
    }
    // The pointers borrow the strings in argv, which must stay unchanged until posix_spawnp
    // returns; the null entry ends the vector.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // opened before the change of directory, so a relative name is ours
    if (!options.output.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!options.directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());
    pid_t pid = 0;
    int err = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number, so the message is built from err and not from errno.
    if (err != 0) {
        *error = "cannot run " + argv[0] + ": " + std::strerror(err);
        if (error_number)
            *error_number = err;
        return 0;
    }
    return pid;
}

// A normal exit gives its own code and a death by signal gives 128 plus the signal, so SIGKILL (9)
// becomes 137.
int exit_code_of(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace

struct ProcessRecord {
    pid_t pid = 0;
    // Once set, the pid is not passed to waitpid again, since the system may have given the number
    // to another process. exit_code stays -1 if the status could not be had.
    bool ended = false;
    int exit_code = -1;
};

ProcessStart start_process(const std::vector<std::string>& argv, const ProcessOptions& options)
{
    ProcessStart r;
    if (pid_t pid = spawn(argv, options, &r.error, &r.error_number)) {
        r.process = new ProcessRecord;
        r.process->pid = pid;
    }
    return r;
}

bool process_poll(HPROCESS p, int* exit_code)
{
    if (!p)
        return false;
    if (!p->ended) {
        int status = 0;
        pid_t got = waitpid(p->pid, &status, WNOHANG);
        if (got == p->pid) {
            p->ended = true;
            p->exit_code = exit_code_of(status);
        } else if (got < 0 && errno != EINTR) {
            p->ended = true;  // not our child any more: nothing to wait for
        }
    }
    if (p->ended && exit_code)
        *exit_code = p->exit_code;
    return p->ended;
}

// A negative time-out waits without limit and 0 polls once. Polling comes before the deadline
// test, so a child that ends during the last sleep is still reported. A null handle returns false
// at once, even with no limit.
bool process_wait(HPROCESS p, int timeout_ms, int* exit_code)
{
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
    while (!process_poll(p, exit_code)) {
        if (!p || (timeout_ms >= 0 && Clock::now() >= deadline))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void process_close(HPROCESS p)
{
    // The child is not killed. The poll collects it if it has ended; otherwise its id moves to the
    // detached list before the record goes.
    if (p && !process_poll(p, nullptr))
        detached().push_back(p->pid);
    delete p;
}

ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options)
{
    ProcessResult r;
    pid_t pid = spawn(argv, options, &r.error);
    if (!pid)
        return r;
    r.started = true;
    if (!options.wait) {
        detached().push_back(pid);
        // The child may still be running, so this 0 says nothing about how it ends.
        r.exit_code = 0;
        return r;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            r.error = "cannot wait for " + argv[0] + ": " + std::strerror(errno);
            return r;
        }
    }
    r.exit_code = exit_code_of(status);
    if (WIFSIGNALED(status))
        r.error = argv[0] + " killed by signal " + std::to_string(WTERMSIG(status));
    return r;
}

// Backslashes matter only before a quote: each pair gives one backslash, and an odd one left over
// makes the quote literal. So \" gives a quote character, \\" gives one backslash and opens or
// closes quoting, and C:\dir is kept as it is.
std::vector<std::string> split_command_line(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool in_word = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\\') {
            std::size_t n = 0;
            while (i < line.size() && line[i] == '\\') {
                ++n;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                word.append(n / 2, '\\');
                if (n % 2)
                    word.push_back('"');
                else
                    quoted = !quoted;
            } else {
                word.append(n, '\\');
                // The run stopped on an ordinary character, which the loop's ++i would otherwise
                // skip.
                --i;
            }
            in_word = true;
        } else if (c == '"') {
            quoted = !quoted;
            // A pair of quotes with nothing between them still counts as a word, an empty one.
            in_word = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (in_word)
                words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word.push_back(c);
            in_word = true;
        }
    }
    if (in_word)
        words.push_back(word);
    return words;
}

UINT WinExec(const char* command_line, int)
{
    // Callers of WinExec take a value above 31 as success; a failed start of whatever cause gives
    // 2.
    constexpr UINT kStarted = 33, kFileNotFound = 2;
    std::vector<std::string> argv = split_command_line(command_line ? command_line : "");
    return run_process(argv, ProcessOptions{"", false, ""}).started ? kStarted : kFileNotFound;
}

std::string default_text_editor()
{
    for (const char* name : {"VISUAL", "EDITOR"}) {
        const char* value = std::getenv(name);
        // A variable that is empty or holds only blanks counts as unset.
        if (value && value[std::strspn(value, " \t")])
            return value;
    }
    return "xdg-open";
}

}  // namespace plat
