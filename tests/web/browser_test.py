#!/usr/bin/python3
"""The orders web sample in headless Chromium: the page shows the first
customer and their orders, a click on Next shows the next one with theirs
without loading the page again,
a search typed into the edit finds a customer, the navigator goes back to the
first, a message shows as an alert,
and Close ends the session.

Usage: browser_test.py QUELLMAKER EXAMPLES_FOLDER
Exits 77 (skipped) when Chromium, its driver or Selenium is missing."""

import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def main():
    quellmaker, examples = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        from selenium.webdriver.common.by import By
        from selenium.webdriver.support import expected_conditions
        from selenium.webdriver.support.ui import WebDriverWait
    except ImportError:
        print("skipped: python3-selenium is not installed")
        return SKIP
    chromium = shutil.which("chromium")
    driver_path = shutil.which("chromedriver")
    if not chromium or not driver_path:
        print("skipped: chromium or chromium-driver is not installed")
        return SKIP

    with tempfile.TemporaryDirectory() as folder:
        shutil.copy(os.path.join(examples, "orders.db"), folder)
        project = os.path.join(folder, "orders-web.qmkprj")
        subprocess.run([quellmaker, "convert", os.path.join(examples, "orders-web.json"), project],
                       check=True, env=dict(os.environ, DOVETREL_MESSAGES="stderr"))
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["XDG_DATA_HOME"] = folder
        server = subprocess.Popen([quellmaker, "serve", project, "--port", "0"], cwd=folder, env=env,
                                  stdout=subprocess.PIPE, text=True)
        try:
            line = server.stdout.readline().strip()
            prefix = "The application server started, listening on port: "
            assert line.startswith(prefix), line
            port = int(line[len(prefix):])

            options = webdriver.ChromeOptions()
            options.binary_location = chromium
            for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                             "--user-data-dir=" + os.path.join(folder, "profile")):
                options.add_argument(argument)
            service = Service(executable_path=driver_path)
            browser = webdriver.Chrome(options=options, service=service)
            try:
                wait = WebDriverWait(browser, 10)
                browser.get("http://127.0.0.1:%d/" % port)
                assert "/s/" in browser.current_url, browser.current_url
                # Read through the page: an answer replaces the elements.
                text = lambda selector: browser.execute_script(
                    "const e = document.querySelector(arguments[0]); return e && e.textContent", selector)
                name = lambda: text("#o2")
                assert name() == "Ada Lovelace", name()
                # The order grid's first row: order number, then product.
                first_order = lambda: text("#o12 tr:nth-child(2) td:nth-child(1)")
                assert first_order() == "1", first_order()
                # The page is not loaded again: a mark left on it survives the click.
                browser.execute_script("document.body.dataset.mark = 'kept'")
                browser.find_element(By.ID, "o6").click()
                wait.until(lambda _: name() == "Grace Hopper")
                assert first_order() == "4", first_order()
                assert browser.execute_script("return document.body.dataset.mark") == "kept"
                search = browser.find_element(By.ID, "o7")
                search.clear()
                search.send_keys("Alan Turing")
                browser.find_element(By.ID, "o8").click()
                wait.until(lambda _: name() == "Alan Turing")
                assert text("#o4") == "Manchester", text("#o4")
                # The navigator's own buttons post their command: First goes back to Ada.
                browser.find_element(By.CSS_SELECTOR, "#o16 [data-cmd=first]").click()
                wait.until(lambda _: name() == "Ada Lovelace")
                assert first_order() == "1", first_order()
                errors = [entry for entry in browser.get_log("browser") if entry["level"] == "SEVERE"]
                assert not errors, errors
                # A message of the actions is a browser alert, with its text as written.
                browser.find_element(By.ID, "o15").click()
                alert = wait.until(lambda _: expected_conditions.alert_is_present()(browser))
                assert alert.text == "Customers & orders, served by <quellmaker>", alert.text
                alert.accept()
                browser.find_element(By.ID, "o9").click()
                wait.until(lambda _: text("#page .ended") == "Good bye.")
            finally:
                browser.quit()
        finally:
            server.terminate()
            assert server.wait(10) == 0
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
