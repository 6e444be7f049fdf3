last unless $more;
