# Sound cues (to be written)
