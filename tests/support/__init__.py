"""Helpers of the end-to-end tests, imported as support.<module>. They import
one another by plain name, as the benchmarks that put this folder on the path
do, so this folder goes on the path too."""
import os
import sys

_HERE = os.path.dirname(os.path.abspath(__file__))
if _HERE not in sys.path:
    sys.path.insert(0, _HERE)
