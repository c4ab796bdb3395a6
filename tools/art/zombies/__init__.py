"""The zombies' and the lawnmower's art: a small rig (rig.py), shared body parts (parts.py), the
six characters (characters.py) and the effects and the mower (effects.py). draw_zombies.py
writes what they draw."""
