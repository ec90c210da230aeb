// The boot watchdog: runs apart from the game program, so it still acts when the program never
// loads. Thirty seconds after the page loaded, a boot screen over an empty mount point (the
// game never mounted) offers a reload.
"use strict";
window.addEventListener("load", () => {
  setTimeout(() => {
    const boot = document.querySelector("[data-boot]");
    const app = document.getElementById("app");
    if (!boot || !app || app.children.length > 0) return;
    boot.classList.add("boot-failed");
    const button = document.createElement("button");
    button.className = "boot-reload";
    button.textContent = "Reload";
    button.addEventListener("click", () => location.reload());
    boot.appendChild(button);
  }, 30000);
});
