while a do
