// The trace of the first run after a start: six arrivals, arrival rate 0.5,
// service rate 1.
#pragma once

#include <string>

inline const std::string trace_seis = "Cliente 1 chega ao sistema\n"
                                      "Cliente 1 ocupara o servidor por 2.729 tempo\n"
                                      "O cliente 2 entrara na fila de espera\n"
                                      "Cliente 2 chega ao sistema\n"
                                      "Cliente 2 ocupara o servidor por 0.401 tempo\n"
                                      "O servidor ficara ocioso ate o cliente 3 chegar\n"
                                      "Cliente 3 chega ao sistema\n"
                                      "Cliente 3 ocupara o servidor por 0.016 tempo\n"
                                      "O servidor ficara ocioso ate o cliente 4 chegar\n"
                                      "Cliente 4 chega ao sistema\n"
                                      "Cliente 4 ocupara o servidor por 1.226 tempo\n"
                                      "O cliente 5 entrara na fila de espera\n"
                                      "Cliente 5 chega ao sistema\n"
                                      "Cliente 5 ocupara o servidor por 1.290 tempo\n"
                                      "O cliente 6 entrara na fila de espera\n"
                                      "Cliente 6 chega ao sistema\n"
                                      "Cliente 6 ocupara o servidor por 1.290 tempo\n";
