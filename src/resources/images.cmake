# About picture and icon (to be written)
