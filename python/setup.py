"""The wheel holds the vcost_mx program of one platform beside a pure Python
module: its tag is py3-none-<platform>, the platform given by
VCOST_MX_WHEEL_PLATFORM (scripts/build_wheels.sh sets it)."""
import os

from setuptools import Distribution, setup
from wheel.bdist_wheel import bdist_wheel


class ProgramWheel(bdist_wheel):
    def finalize_options(self):
        super().finalize_options()
        # The program is platform code: the wheel installs into platlib.
        self.root_is_pure = False

    def get_tag(self):
        platform = os.environ.get("VCOST_MX_WHEEL_PLATFORM")
        if not platform:
            raise SystemExit("set VCOST_MX_WHEEL_PLATFORM to the wheel's platform tag "
                             "(scripts/build_wheels.sh does)")
        return "py3", "none", platform


class ProgramDistribution(Distribution):
    # Platform files go to the wheel's root (platlib), not under .data/purelib.
    def has_ext_modules(self):
        return True


setup(cmdclass={"bdist_wheel": ProgramWheel}, distclass=ProgramDistribution)
